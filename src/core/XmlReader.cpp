// Reading the XML form of a record (layout described in XmlForm.h) through pugixml.

#include "core/VectorParts.h"
#include "core/XmlForm.h"
#include "core/XmlNames.h"
#include "engine/reflect/TypeOf.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <limits>
#include <optional>
#include <pugixml.hpp>

namespace lumenkite::xml {

namespace {

using lk::FieldDesc;
using lk::TypeDesc;
using lk::ValueKind;

// Strips the four characters XML counts as white space, so a number or boolean on its own indented
// line still parses. Strings do not pass through here.
std::string_view trimmed(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Common exit for values that do not fit. The text is quoted untrimmed, and `what` completes the
// phrase, as in 'abc' is not a number.
[[noreturn]] void badValue(std::string_view where, std::string_view text, std::string_view what) {
    throw XmlError(fmt::format("{}: '{}' is not {}", where, text, what));
}

// Accepts a decimal integer that uses up the whole trimmed text and fits I. For std::uint8_t, 255
// passes, 300 is out of range, and 12a fails because parsing stops at the a. The field is written
// only after these checks, so a bad value leaves it unchanged.
template <class I>
void parseInt(std::string_view where, std::string_view raw, void* dst) {
    std::string_view text = trimmed(raw);
    // std::from_chars does not accept a leading plus sign, so it is dropped here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    I v{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
        badValue(where, raw,
                 fmt::format("an integer in [{}, {}]", std::numeric_limits<I>::min(),
                             std::numeric_limits<I>::max()));
    }
    *static_cast<I*>(dst) = v;
}

// Reads the special spellings that appendFloat writes, then falls back to std::from_chars for
// ordinary numbers, which must use up the whole trimmed text.
template <class F>
void parseFloat(std::string_view where, std::string_view raw, void* dst) {
    const std::string_view text = trimmed(raw);
    F v{};
    if (text == "NaN") {
        v = std::numeric_limits<F>::quiet_NaN();
    } else if (text == "INF") {
        v = std::numeric_limits<F>::infinity();
    } else if (text == "-INF") {
        v = -std::numeric_limits<F>::infinity();
    } else {
        const char* first = text.data();
        if (!text.empty() && text.front() == '+') {
            ++first;
        }
        const char* last = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
        if (text.empty() || ptr != last ||
            (ec != std::errc() && ec != std::errc::result_out_of_range)) {
            badValue(where, raw, "a number");
        }
        // std::from_chars reports too large and too small alike and leaves v untouched, so the
        // text is parsed again in a wider type to tell them apart. For a float field, 1e50 exceeds
        // the largest float and is rejected, while 1e-60 is accepted and becomes 0.
        if (ec == std::errc::result_out_of_range) {
            long double wide = 0;
            std::from_chars(first, last, wide);
            if (std::fabs(wide) > static_cast<long double>(std::numeric_limits<F>::max())) {
                badValue(where, raw, "in the range of the field");
            }
            v = static_cast<F>(wide);
        }
    }
    *static_cast<F*>(dst) = v;
}

// dst must point to exactly the C++ type that belongs to the kind, since each case writes through
// a cast. An enumeration is read as its underlying integer, so its text is a number and not a
// member name.
void parseScalar(std::string_view where, const TypeDesc& type, std::string_view text, void* dst) {
    const ValueKind kind = type.kind == ValueKind::Enum ? type.enumUnderlying : type.kind;
    switch (kind) {
    case ValueKind::Bool: {
        const std::string_view t = trimmed(text);
        if (t == "true" || t == "1") {
            *static_cast<bool*>(dst) = true;
        } else if (t == "false" || t == "0") {
            *static_cast<bool*>(dst) = false;
        } else {
            badValue(where, text, "true or false");
        }
        return;
    }
    case ValueKind::Int8:
        return parseInt<std::int8_t>(where, text, dst);
    case ValueKind::Int16:
        return parseInt<std::int16_t>(where, text, dst);
    case ValueKind::Int32:
        return parseInt<std::int32_t>(where, text, dst);
    case ValueKind::Int64:
        return parseInt<std::int64_t>(where, text, dst);
    case ValueKind::UInt8:
        return parseInt<std::uint8_t>(where, text, dst);
    case ValueKind::UInt16:
        return parseInt<std::uint16_t>(where, text, dst);
    case ValueKind::UInt32:
        return parseInt<std::uint32_t>(where, text, dst);
    case ValueKind::UInt64:
        return parseInt<std::uint64_t>(where, text, dst);
    case ValueKind::Float:
        return parseFloat<float>(where, text, dst);
    case ValueKind::Double:
        return parseFloat<double>(where, text, dst);
    case ValueKind::String:
        *static_cast<std::string*>(dst) = std::string(text);
        return;
    case ValueKind::OptionalString:
        *static_cast<std::optional<std::string>*>(dst) = std::string(text);
        return;
    default:
        throw XmlError(fmt::format("{}: a field of kind {} cannot be read from an attribute", where,
                                   lk::toString(type.kind)));
    }
}

void readElement(const pugi::xml_node& node, const TypeDesc& type, void* dst,
                 const std::string& where);

// Walks the record's fields, not the document's children, so the order in the document does not
// matter and unknown names are never looked at. Of several children with one name the first
// counts, unless the field is an inline list. The `where` path grows with each level, as in
// /LevelData/mRoad[0][3]/x, and ends up in error messages.
void readRecord(const pugi::xml_node& node, const lk::RecordDesc& record, void* dst,
                const std::string& where) {
    for (const FieldDesc& f : record.fields) {
        const TypeDesc& type = f.type();
        const std::string fieldWhere = where + "/" + f.name;
        if (f.has(lk::FieldFlags::XmlAttribute)) {
            pugi::xml_attribute attribute = node.attribute(f.name.c_str());
            if (attribute) {
                parseScalar(fieldWhere, type, attribute.value(), f.in(dst));
            }
            continue;
        }
        if (f.has(lk::FieldFlags::XmlInlineList) && type.kind == ValueKind::List) {
            void* list = f.in(dst);
            std::size_t n = 0;
            for (pugi::xml_node child : node.children(f.name.c_str())) {
                // The list is emptied only when a first item turns up, so a document without items
                // keeps the old contents, as for other missing fields.
                if (n == 0) {
                    type.list.resize(list, 0);
                }
                type.list.resize(list, n + 1);
                readElement(child, type.element(), type.list.at(list, n),
                            fmt::format("{}[{}]", fieldWhere, n));
                ++n;
            }
            continue;
        }
        pugi::xml_node child = node.child(f.name.c_str());
        if (child) {
            readElement(child, type, f.in(dst), fieldWhere);
        }
    }
}

void readElement(const pugi::xml_node& node, const TypeDesc& type, void* dst,
                 const std::string& where) {
    switch (type.kind) {
    case ValueKind::Record:
        readRecord(node, type.record(), dst, where);
        return;
    case ValueKind::List: {
        const TypeDesc& item = type.element();
        const std::string itemName = itemElementName(item);
        // The element is present, so the old contents go even when it holds no items.
        type.list.resize(dst, 0);
        std::size_t n = 0;
        for (pugi::xml_node child : node.children(itemName.c_str())) {
            type.list.resize(dst, n + 1);
            readElement(child, item, type.list.at(dst, n), fmt::format("{}[{}]", where, n));
            ++n;
        }
        return;
    }
    case ValueKind::TextList: {
        // Read as the list of strings it stands for, then copied in whole.
        std::vector<std::string> texts;
        readElement(node, lk::typeOf<std::vector<std::string>>(), &texts, where);
        *static_cast<lk::TextList*>(dst) = lk::TextList(texts);
        return;
    }
    case ValueKind::Vec2:
    case ValueKind::Vec3:
    case ValueKind::Vec4:
    case ValueKind::Quat:
    case ValueKind::Color: {
        const vectorparts::Parts parts = vectorparts::of(type.kind);
        float values[4];
        // Starting from the current components keeps those the document leaves out: {1, 0, 3} read
        // with only a y of 2 becomes {1, 2, 3}. The copy goes back after the loop, so a bad
        // component leaves the whole field unchanged.
        std::memcpy(values, dst, parts.count * sizeof(float));
        for (std::size_t i = 0; i < parts.count; ++i) {
            const std::string name(parts.names[i]);
            if (pugi::xml_node child = node.child(name.c_str())) {
                parseFloat<float>(where + "/" + name, child.child_value(), &values[i]);
            }
        }
        std::memcpy(dst, values, parts.count * sizeof(float));
        return;
    }
    case ValueKind::ObjectRef:
    case ValueKind::AssetRef:
        throw XmlError(fmt::format("{}: a field of kind {} cannot be read from XML", where,
                                   lk::toString(type.kind)));
    default:
        // An element without text gives an empty string here: a string field becomes empty, while
        // a number or boolean field throws.
        parseScalar(where, type, node.text().get(), dst);
        return;
    }
}

} // namespace

// The text must already be UTF-8: the parser is told so, whatever encoding the declaration names.
// Fields are written as they are read, so an exception can leave `value` partly filled.
void readText(std::string_view text, const lk::RecordDesc& record, void* value) {
    pugi::xml_document document;
    // Whitespace-only text nodes are layout; text of a value keeps its own spaces.
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        throw XmlError(fmt::format("the XML text is malformed at byte {}: {}", parsed.offset,
                                   parsed.description()));
    }
    pugi::xml_node root = document.document_element();
    if (record.name != root.name()) {
        throw XmlError(
            fmt::format("the document element is <{}>, expected <{}>", root.name(), record.name));
    }
    readRecord(root, record, value, "/" + record.name);
}

} // namespace lumenkite::xml
