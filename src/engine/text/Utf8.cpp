/*
 * Validates, decodes and encodes UTF-8. Validation and decoding share decodeOne, which checks one
 * sequence and gives its length, so both stop at the first malformed sequence and report its
 * starting byte. Encoding goes through appendUtf8, which substitutes U+FFFD for values that UTF-8
 * cannot carry instead of failing.
 */
#include "engine/text/Utf8.h"

#include <cstdint>
#include <cstring>

namespace lk::text {

namespace {

// Decodes one sequence at text[pos]; on success stores the code point and its length.
std::optional<Utf8ErrorKind> decodeOne(std::string_view text, std::size_t pos, char32_t& cp,
                                       std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(pos);
    if (lead < 0x80) {
        cp = lead;
        length = 1;
        return std::nullopt;
    }
    if (lead < 0xC0)
        return Utf8ErrorKind::StrayContinuation;
    // 0xC0 and 0xC1 could only encode values below 0x80, which fit in one byte.
    if (lead < 0xC2)
        return Utf8ErrorKind::Overlong;
    if (lead >= 0xF8)
        return Utf8ErrorKind::InvalidByte;
    if (lead >= 0xF5)
        return Utf8ErrorKind::TooLarge;

    length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Keeps the payload bits of the lead byte; each later byte adds six. For E2 82 AC, cp goes
    // from 0x2 to 0x82 to 0x20AC.
    cp = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < length; ++i) {
        // Checked before the byte is read, so a sequence cut off by the end of the text never
        // reads past it.
        if (pos + i >= text.size())
            return Utf8ErrorKind::Truncated;
        const std::uint8_t next = byte(pos + i);
        if ((next & 0xC0) != 0x80)
            return Utf8ErrorKind::MissingContinuation;
        // The second byte alone decides overlong, surrogate and too-large forms.
        if (i == 1) {
            // E0 followed by 80..9F would give a value below 0x800, which fits in two bytes.
            if (lead == 0xE0 && next < 0xA0)
                return Utf8ErrorKind::Overlong;
            // ED A0 is where U+D800 begins; ED 9F still leads to valid values up to U+D7FF.
            if (lead == 0xED && next >= 0xA0)
                return Utf8ErrorKind::Surrogate;
            // F0 followed by 80..8F would give a value below 0x10000, which fits in three bytes.
            if (lead == 0xF0 && next < 0x90)
                return Utf8ErrorKind::Overlong;
            // F4 90 would start at 0x110000, one past the last code point.
            if (lead == 0xF4 && next >= 0x90)
                return Utf8ErrorKind::TooLarge;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    return std::nullopt;
}

} // namespace

std::string_view Utf8Error::reason() const {
    switch (kind) {
    case Utf8ErrorKind::InvalidByte:
        return "byte never used in UTF-8";
    case Utf8ErrorKind::StrayContinuation:
        return "continuation byte without a lead byte";
    case Utf8ErrorKind::MissingContinuation:
        return "sequence interrupted before its end";
    case Utf8ErrorKind::Truncated:
        return "text ends inside a sequence";
    case Utf8ErrorKind::Overlong:
        return "overlong encoding";
    case Utf8ErrorKind::Surrogate:
        return "encoded surrogate";
    case Utf8ErrorKind::TooLarge:
        return "code point above U+10FFFF";
    }
    return "malformed";
}

std::string Utf8Error::message() const {
    return "malformed UTF-8 at byte " + std::to_string(offset) + ": " + std::string(reason());
}

std::optional<Utf8Error> validateUtf8(std::string_view text) {
    // Most text is ASCII: eight bytes at a time until one has its high bit set.
    std::size_t pos = asciiPrefixLength(text);
    char32_t cp = 0;
    std::size_t length = 0;
    // The skipped prefix is whole one-byte sequences, so pos is at a sequence start. length is set
    // whenever decodeOne succeeds, so the step is at least 1.
    for (; pos < text.size(); pos += length) {
        if (auto kind = decodeOne(text, pos, cp, length))
            return Utf8Error{pos, *kind};
    }
    return std::nullopt;
}

Result<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    char32_t cp = 0;
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += length) {
        if (auto kind = decodeOne(text, pos, cp, length))
            return makeError(Utf8Error{pos, *kind}.message());
        out.push_back(cp);
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        cp = 0xFFFD;
    const auto put = [&](std::uint32_t b) { out.push_back(static_cast<char>(b)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        // The low six bits go last: U+00E9 becomes C3 A9.
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

std::string encodeUtf8(std::u32string_view codePoints) {
    std::string out;
    // Exact for ASCII only; the string grows for longer forms.
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints)
        appendUtf8(out, cp);
    return out;
}

std::string_view stripUtf8Bom(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    // Adds 1 for each byte that is not of the form 10xxxxxx, so C3 A9 counts as one. Nothing is
    // validated here.
    for (char c : text)
        count += (static_cast<std::uint8_t>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace lk::text
