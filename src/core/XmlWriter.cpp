// Writing the XML form of a record (layout described in XmlForm.h). The writer is our own
// rather than a document library's, because the layout is fixed to the byte: CR LF line
// breaks, four-space indentation, and escapes that keep every character through a reload.

#include "core/NumberText.h"
#include "core/VectorParts.h"
#include "core/XmlForm.h"
#include "core/XmlNames.h"
#include "engine/reflect/TypeOf.h"
#include "engine/text/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <optional>

namespace lumenkite::xml {

namespace {

using lk::FieldDesc;
using lk::TypeDesc;
using lk::ValueKind;

constexpr std::string_view kNewLine = "\r\n";
constexpr std::string_view kIndent = "    ";

// Escapes for text and attribute values. Line breaks and tabs are written as character
// references in attributes, and CR in text, since a reader would otherwise normalise them.
void appendEscaped(std::string& out, std::string_view s, bool attribute) {
    // Checking the whole string first lets the loop work byte by byte: bytes from 0x80 up belong
    // to sequences already known to be valid and are copied unchanged.
    if (auto bad = lk::text::validateUtf8(s)) {
        throw XmlError("a string is not valid UTF-8: " + bad->message());
    }
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        // Escaping each '>' also keeps the sequence ]]> out of text, where XML forbids it.
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        case '\r':
            out += "&#xD;";
            break;
        case '\n':
            out += attribute ? "&#xA;" : "\n";
            break;
        case '\t':
            out += attribute ? "&#x9;" : "\t";
            break;
        default:
            // Tab, line feed and carriage return were handled above. XML 1.0 does not allow the
            // other characters below 0x20 even as character references, so the document cannot
            // hold them.
            if (c < 0x20) {
                throw XmlError(
                    fmt::format("the control character 0x{:02X} cannot appear in XML", c));
            }
            out += ch;
        }
    }
}

// Spells values that have no digits the way parseFloat in XmlReader.cpp expects them. A NaN loses
// its sign.
template <class F>
void appendFloat(std::string& out, F v) {
    if (std::isnan(v)) {
        out += "NaN";
    } else if (std::isinf(v)) {
        out += v < 0 ? "-INF" : "INF";
    } else {
        number::appendShortest(out, v);
    }
}

// std::to_string widens the 8-bit types to int, so a std::int8_t of 65 gives 65 and not the letter
// A.
template <class I>
void appendInt(std::string& out, const void* src) {
    out += std::to_string(*static_cast<const I*>(src));
}

// The text of a scalar value; false when `type` is not a scalar.
bool scalarText(std::string& out, const TypeDesc& type, const void* src) {
    // An enumeration is read at the width of its underlying type and written as a number.
    ValueKind kind = type.kind == ValueKind::Enum ? type.enumUnderlying : type.kind;
    switch (kind) {
    case ValueKind::Bool:
        out += *static_cast<const bool*>(src) ? "true" : "false";
        return true;
    case ValueKind::Int8:
        appendInt<std::int8_t>(out, src);
        return true;
    case ValueKind::Int16:
        appendInt<std::int16_t>(out, src);
        return true;
    case ValueKind::Int32:
        appendInt<std::int32_t>(out, src);
        return true;
    case ValueKind::Int64:
        appendInt<std::int64_t>(out, src);
        return true;
    case ValueKind::UInt8:
        appendInt<std::uint8_t>(out, src);
        return true;
    case ValueKind::UInt16:
        appendInt<std::uint16_t>(out, src);
        return true;
    case ValueKind::UInt32:
        appendInt<std::uint32_t>(out, src);
        return true;
    case ValueKind::UInt64:
        appendInt<std::uint64_t>(out, src);
        return true;
    case ValueKind::Float:
        appendFloat(out, *static_cast<const float*>(src));
        return true;
    case ValueKind::Double:
        appendFloat(out, *static_cast<const double*>(src));
        return true;
    default:
        return false;
    }
}

// Appends elements to a string owned by the caller, which must outlive the writer. element() picks
// the form by kind and hands records to recordElement(), which calls element() again for each
// child one level deeper. Names go out unescaped, so type and field names must be valid XML names.
// An exception leaves the output cut off in the middle.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void element(std::string_view name, const TypeDesc& type, const void* src, int depth);
    void recordElement(std::string_view name, const lk::RecordDesc& record, const void* src,
                       int depth);

private:
    // The break comes before a line, not after it, so the finished document has none at its end.
    // Depth 2 gives CR LF and eight spaces.
    void startLine(int depth) {
        out_ += kNewLine;
        for (int i = 0; i < depth; ++i) {
            out_ += kIndent;
        }
    }
    // Text and closing tag stay on the line of the opening tag, because an added break or indent
    // would become part of the string on reading. `text` may be a view of scratch_, so scratch_
    // must not change in here.
    void textElement(std::string_view name, std::string_view text, int depth) {
        startLine(depth);
        out_ += '<';
        out_ += name;
        if (text.empty()) {
            out_ += " />";
            return;
        }
        out_ += '>';
        appendEscaped(out_, text, false);
        out_ += "</";
        out_ += name;
        out_ += '>';
    }

    std::string& out_;
    // Holds the text of one number or boolean between formatting and textElement(). Users clear it
    // first, and no nested element is written while it is in use.
    std::string scratch_;
};

// Goes over the fields twice, because attributes belong inside the opening tag and so must all be
// out before the first child, even when the fields are declared mixed.
void Writer::recordElement(std::string_view name, const lk::RecordDesc& record, const void* src,
                           int depth) {
    startLine(depth);
    out_ += '<';
    out_ += name;
    bool hasChildren = false;
    for (const FieldDesc& f : record.fields) {
        if (!f.has(lk::FieldFlags::XmlAttribute)) {
            hasChildren = true;
            continue;
        }
        const TypeDesc& type = f.type();
        const void* at = f.in(src);
        std::string text;
        if (type.kind == ValueKind::String) {
            text = *static_cast<const std::string*>(at);
        } else if (type.kind == ValueKind::OptionalString) {
            const auto& s = *static_cast<const std::optional<std::string>*>(at);
            // Without a value the attribute is left out, while an empty string is written as
            // name="", so the two stay distinct on reading.
            if (!s) {
                continue;
            }
            text = *s;
        } else if (!scalarText(text, type, at)) {
            throw XmlError(fmt::format("{}.{}: a field of kind {} cannot be an XML attribute",
                                       record.name, f.name, lk::toString(type.kind)));
        }
        out_ += ' ';
        out_ += f.name;
        out_ += "=\"";
        appendEscaped(out_, text, true);
        out_ += '"';
    }
    if (!hasChildren) {
        out_ += " />";
        return;
    }
    // Whether a child writes anything is known only afterwards, so both positions around the '>'
    // are kept. If the tag so far ends at size 60, closeAt is 60 and contentAt 61; a size still at
    // 61 after the loop means no content, and cutting back to 60 removes the '>' before " />" is
    // added.
    const std::size_t closeAt = out_.size();
    out_ += '>';
    const std::size_t contentAt = out_.size();
    for (const FieldDesc& f : record.fields) {
        if (f.has(lk::FieldFlags::XmlAttribute)) {
            continue;
        }
        const TypeDesc& type = f.type();
        // The reader tests the same two conditions, and they must stay alike. On a field of
        // another kind, TextList included, the flag has no effect and the wrapped form is used.
        if (f.has(lk::FieldFlags::XmlInlineList) && type.kind == ValueKind::List) {
            const void* list = f.in(src);
            const std::size_t n = type.list.size(list);
            for (std::size_t i = 0; i < n; ++i) {
                element(f.name, type.element(), type.list.at(const_cast<void*>(list), i),
                        depth + 1);
            }
            continue;
        }
        element(f.name, type, f.in(src), depth + 1);
    }
    if (out_.size() == contentAt) {
        // Only empty inline lists and absent strings: an empty element.
        out_.resize(closeAt);
        out_ += " />";
        return;
    }
    startLine(depth);
    out_ += "</";
    out_ += name;
    out_ += '>';
}

void Writer::element(std::string_view name, const TypeDesc& type, const void* src, int depth) {
    switch (type.kind) {
    case ValueKind::String:
        textElement(name, *static_cast<const std::string*>(src), depth);
        return;
    case ValueKind::OptionalString: {
        const auto& s = *static_cast<const std::optional<std::string>*>(src);
        // Nothing is written for a missing value, not even a line break, which recordElement()
        // relies on when it compares sizes.
        if (s) {
            textElement(name, *s, depth);
        }
        return;
    }
    case ValueKind::Vec2:
    case ValueKind::Vec3:
    case ValueKind::Vec4:
    case ValueKind::Quat:
    case ValueKind::Color: {
        const vectorparts::Parts parts = vectorparts::of(type.kind);
        float values[4];
        std::memcpy(values, src, parts.count * sizeof(float));
        startLine(depth);
        out_ += '<';
        out_ += name;
        out_ += '>';
        for (std::size_t i = 0; i < parts.count; ++i) {
            scratch_.clear();
            appendFloat(scratch_, values[i]);
            textElement(parts.names[i], scratch_, depth + 1);
        }
        startLine(depth);
        out_ += "</";
        out_ += name;
        out_ += '>';
        return;
    }
    case ValueKind::List: {
        const std::size_t n = type.list.size(src);
        // An empty list still gets its element, so reading it back empties the field instead of
        // keeping its old contents.
        if (n == 0) {
            textElement(name, {}, depth);
            return;
        }
        const TypeDesc& item = type.element();
        const std::string itemName = itemElementName(item);
        startLine(depth);
        out_ += '<';
        out_ += name;
        out_ += '>';
        for (std::size_t i = 0; i < n; ++i) {
            element(itemName, item, type.list.at(const_cast<void*>(src), i), depth + 1);
        }
        startLine(depth);
        out_ += "</";
        out_ += name;
        out_ += '>';
        return;
    }
    case ValueKind::TextList: {
        // Written as the list of strings it stands for.
        const std::vector<std::string> texts = static_cast<const lk::TextList*>(src)->toStrings();
        // Goes through the List case above; `texts` lives until that call returns, so the pointer
        // stays valid.
        element(name, lk::typeOf<std::vector<std::string>>(), &texts, depth);
        return;
    }
    case ValueKind::Record:
        recordElement(name, type.record(), src, depth);
        return;
    case ValueKind::ObjectRef:
    case ValueKind::AssetRef:
        throw XmlError(
            fmt::format("{}: a field of kind {} has no XML form", name, lk::toString(type.kind)));
    default:
        // Numbers, booleans and enumerations end up here. They always yield some text, so the
        // empty form in textElement() is not used for them.
        scratch_.clear();
        scalarText(scratch_, type, src);
        textElement(name, scratch_, depth);
        return;
    }
}

} // namespace

std::string writeText(const lk::RecordDesc& record, const void* value,
                      std::string_view encodingName) {
    std::string out = fmt::format("<?xml version=\"1.0\" encoding=\"{}\"?>", encodingName);
    Writer writer(out);
    writer.recordElement(record.name, record, value, 0);
    // The declaration ends the first line; the document element starts the second.
    return out;
}

} // namespace lumenkite::xml
