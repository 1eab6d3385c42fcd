// The JSON writer: appends straight into one string while walking the field descriptions.

#include "core/JsonText.h"
#include "core/NumberText.h"
#include "core/ValuePath.h"
#include "core/VectorParts.h"
#include "engine/reflect/VisitValue.h"
#include "engine/text/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <optional>
#include <type_traits>

namespace lumenkite::json {

namespace {

using lk::FieldDesc;
using lk::TypeDesc;

// Visitor that value() hands to lk::visitValue, which calls back the member for the C++ type it
// meets; record() and list() call value() again for what they hold, so nesting is plain recursion.
// A false result stops the walk at once and leaves half-written text in out_. One Writer serves
// one walk, as message_ and path_ are not reset.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    bool value(const TypeDesc& type, const void* src) { return lk::visitValue(type, src, *this); }

    // The calls of lk::visitValue, one per C++ type of value.
    bool scalar(const TypeDesc&, const bool& v) {
        if (v) {
            out_.append("true", 4);
        } else {
            out_.append("false", 5);
        }
        return true;
    }
    // bool is integral too, but the plain overload above wins over a template that matches equally
    // well, so it still becomes true or false instead of 1 or 0.
    template <class I>
    requires std::is_integral_v<I>
    bool scalar(const TypeDesc&, const I& v) {
        char buffer[24];
        // to_chars writes no terminating zero, so the length comes from end. The longest case,
        // "-9223372036854775808", takes 20 characters.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        (void)ec; // 24 bytes hold every 64-bit integer
        out_.append(buffer, static_cast<std::size_t>(end - buffer));
        return true;
    }
    bool scalar(const TypeDesc&, const float& v) { return floating(v); }
    bool scalar(const TypeDesc&, const double& v) { return floating(v); }
    bool scalar(const TypeDesc&, const std::string& v) { return string(v); }
    bool scalar(const TypeDesc&, const std::optional<std::string>& v) {
        if (!v) {
            out_.append("null", 4);
            return true;
        }
        return string(*v);
    }
    bool vector(const TypeDesc& type, const void* src);
    bool list(const TypeDesc& type, const void* src);
    bool textList(const TypeDesc&, const lk::TextList& texts);
    bool record(const TypeDesc& type, const void* src) { return record(type.record(), src); }
    bool reference(const TypeDesc& type, const void*) {
        return fail(fmt::format("a field of kind {} has no JSON form", lk::toString(type.kind)));
    }

private:
    // Returns false so that a caller can fail and return in one statement. Only the message is set
    // here; the path is added by the callers on the way out.
    bool fail(std::string message);
    template <class F>
    bool floating(F v);
    bool string(std::string_view s);
    bool record(const lk::RecordDesc& record, const void* src);

    // Called while a failure unwinds, innermost value first: the path is only built then.
    bool within(std::string_view member) {
        // Prepending fits the order in which calls return: a bad x in mRoad[0][2] adds "x", then
        // index 2, then index 0, then "mRoad", which reads "mRoad[0][2].x".
        path_.prependMember(member);
        return false;
    }
    bool withinItem(std::size_t index) {
        path_.prependIndex(index);
        return false;
    }

    // Refers to the caller's string, which must outlive the writer.
    std::string& out_;
    std::string message_;
    ValuePath path_;

public:
    std::string error() const {
        // The path is empty when the outermost value itself failed, so the message stands alone.
        return path_.empty() ? message_ : fmt::format("{} (path: {})", message_, path_.text());
    }
};

bool Writer::fail(std::string message) {
    message_ = std::move(message);
    return false;
}

template <class F>
bool Writer::floating(F v) {
    // Must come before appendWithPoint, which accepts finite values only.
    if (!std::isfinite(v)) {
        return fail(fmt::format("{} is not a finite number and has no JSON form", v));
    }
    number::appendWithPoint(out_, v);
    return true;
}

// Copies stretches that need no escape in one append. run marks the first byte not yet copied: for
// a"b the quote at index 1 flushes "a", moves run to 2 and appends \", and the append after the
// loop adds "b".
bool Writer::string(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out_.push_back('"');
    const char* run = s.data();
    const char* end = s.data() + s.size();
    bool nonAscii = false;
    for (const char* p = run; p != end; ++p) {
        // char may be signed; without the cast, bytes from 0x80 up would compare as negative and
        // be escaped as control characters.
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\') {
            nonAscii |= c >= 0x80;
            continue;
        }
        out_.append(run, static_cast<std::size_t>(p - run));
        run = p + 1;
        switch (c) {
        case '"':
            out_.append("\\\"", 2);
            break;
        case '\\':
            out_.append("\\\\", 2);
            break;
        case '\b':
            out_.append("\\b", 2);
            break;
        case '\f':
            out_.append("\\f", 2);
            break;
        case '\n':
            out_.append("\\n", 2);
            break;
        case '\r':
            out_.append("\\r", 2);
            break;
        case '\t':
            out_.append("\\t", 2);
            break;
        default: {
            const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out_.append(escape, sizeof escape);
            break;
        }
        }
    }
    out_.append(run, static_cast<std::size_t>(end - run));
    out_.push_back('"');
    // Pure ASCII is valid UTF-8 by definition, so only strings with a byte from 0x80 up pay for
    // the check. It runs after the text was appended, which is harmless because write() drops the
    // output on failure.
    if (nonAscii) {
        if (auto bad = lk::text::validateUtf8(s)) {
            return fail("the string is not valid text: " + bad->message());
        }
    }
    return true;
}

bool Writer::record(const lk::RecordDesc& record, const void* src) {
    out_.push_back('{');
    bool first = true;
    for (const FieldDesc& f : record.fields) {
        if (!first) {
            out_.push_back(',');
        }
        first = false;
        if (!string(f.name)) {
            return false;
        }
        out_.push_back(':');
        if (!value(f.type(), f.in(src))) {
            return within(f.name);
        }
    }
    out_.push_back('}');
    return true;
}

bool Writer::list(const TypeDesc& type, const void* src) {
    const std::size_t n = type.list.size(src);
    const TypeDesc& element = type.element();
    out_.push_back('[');
    for (std::size_t i = 0; i < n; ++i) {
        if (i != 0) {
            out_.push_back(',');
        }
        // The cast only satisfies the signature of at(); the item is held as const again.
        const void* item = type.list.at(const_cast<void*>(src), i);
        if (!value(element, item)) {
            return withinItem(i);
        }
    }
    out_.push_back(']');
    return true;
}

// Texts go straight to string() without a visit per element, yet a failure still records its
// index.
bool Writer::textList(const TypeDesc&, const lk::TextList& texts) {
    out_.push_back('[');
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i != 0) {
            out_.push_back(',');
        }
        if (!string(texts[i])) {
            return withinItem(i);
        }
    }
    out_.push_back(']');
    return true;
}

bool Writer::vector(const TypeDesc& type, const void* src) {
    const vectorparts::Parts parts = vectorparts::of(type.kind);
    float values[4];
    // Needs parts.count floats side by side at src, and no more than the four that values can
    // hold.
    std::memcpy(values, src, parts.count * sizeof(float));
    out_.push_back('{');
    for (std::size_t i = 0; i < parts.count; ++i) {
        if (i != 0) {
            out_.push_back(',');
        }
        out_.push_back('"');
        // Part names are appended without escaping, so they must not contain quotes, backslashes
        // or control characters.
        out_.append(parts.names[i]);
        out_.append("\":", 2);
        if (!floating(values[i])) {
            return within(parts.names[i]);
        }
    }
    out_.push_back('}');
    return true;
}

} // namespace

lk::Result<std::string> write(const TypeDesc& type, const void* value) {
    std::string out;
    out.reserve(256);
    Writer writer(out);
    // On failure the partial text in out is discarded and only the error is returned.
    if (!writer.value(type, value)) {
        return lk::makeError(writer.error());
    }
    return out;
}

} // namespace lumenkite::json
