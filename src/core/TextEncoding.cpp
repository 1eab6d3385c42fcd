/*
 * Converts between the program's UTF-8 and the bytes of four encodings, with encode and decode
 * each switching on the form. The UTF-16 forms share one pair of helpers that differ only in byte
 * order. Both directions check their input and throw std::invalid_argument on malformed text,
 * except Latin-1 decoding, where each byte is a character.
 */
#include "core/TextEncoding.h"

#include "engine/text/Utf8.h"

#include <fmt/format.h>
#include <stdexcept>

namespace lumenkite {

// The static object gives every call the same address, and the returned reference stays valid for
// the whole process.
const TextEncoding& TextEncoding::UTF8() {
    static constexpr TextEncoding encoding(Form::Utf8, "utf-8");
    return encoding;
}
const TextEncoding& TextEncoding::Unicode() {
    static constexpr TextEncoding encoding(Form::Utf16LE, "utf-16");
    return encoding;
}
const TextEncoding& TextEncoding::BigEndianUnicode() {
    static constexpr TextEncoding encoding(Form::Utf16BE, "utf-16BE");
    return encoding;
}
const TextEncoding& TextEncoding::Latin1() {
    static constexpr TextEncoding encoding(Form::Latin1, "iso-8859-1");
    return encoding;
}

namespace {

std::u32string codePoints(std::string_view utf8) {
    lk::Result<std::u32string> decoded = lk::text::decodeUtf8(utf8);
    if (!decoded) {
        throw std::invalid_argument("the text is not valid UTF-8: " + decoded.error());
    }
    return std::move(*decoded);
}

void appendUnit(std::string& out, char32_t unit, bool bigEndian) {
    const char hi = static_cast<char>((unit >> 8) & 0xFF);
    const char lo = static_cast<char>(unit & 0xFF);
    if (bigEndian) {
        out += hi;
        out += lo;
    } else {
        out += lo;
        out += hi;
    }
}

std::string toUtf16(std::string_view utf8, bool bigEndian) {
    std::string out;
    // An upper bound: no UTF-8 sequence takes more than two UTF-16 bytes per input byte, and the
    // mark adds two.
    out.reserve(utf8.size() * 2 + 2);
    appendUnit(out, 0xFEFF, bigEndian);
    for (char32_t c : codePoints(utf8)) {
        // Code points above 0xFFFF need a surrogate pair. 0x1F600 less 0x10000 is 0xF600; its
        // upper bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            appendUnit(out, 0xD800 + (c >> 10), bigEndian);
            appendUnit(out, 0xDC00 + (c & 0x3FF), bigEndian);
        } else {
            appendUnit(out, c, bigEndian);
        }
    }
    return out;
}

std::string fromUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) {
        throw std::invalid_argument("UTF-16 text has an odd number of bytes");
    }
    auto unitAt = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::size_t i = 0;
    // A mark in the opposite byte order reads as 0xFFFE, so it is not skipped and does not switch
    // the order.
    if (bytes.size() >= 2 && unitAt(0) == 0xFEFF) {
        i = 2;
    }
    std::string out;
    out.reserve(bytes.size());
    for (; i < bytes.size(); i += 2) {
        char32_t c = unitAt(i);
        // unitAt(i + 2) reads up to byte i + 3, so a high surrogate in the last unit is not paired
        // and falls through to the check below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // After a successful pairing c is at least 0x10000, so only unpaired halves land here. The
        // reported offset counts from the start of the input, including any mark.
        if (c >= 0xD800 && c <= 0xDFFF) {
            throw std::invalid_argument(
                fmt::format("UTF-16 text holds a lone surrogate at byte {}", i));
        }
        lk::text::appendUtf8(out, c);
    }
    return out;
}

} // namespace

std::string TextEncoding::encode(std::string_view utf8) const {
    switch (form_) {
    case Form::Utf8:
        if (auto bad = lk::text::validateUtf8(utf8)) {
            throw std::invalid_argument("the text is not valid UTF-8: " + bad->message());
        }
        return std::string(utf8);
    case Form::Utf16LE:
        return toUtf16(utf8, false);
    case Form::Utf16BE:
        return toUtf16(utf8, true);
    case Form::Latin1: {
        std::string out;
        out.reserve(utf8.size());
        for (char32_t c : codePoints(utf8)) {
            if (c <= 0xFF) {
                out += static_cast<char>(c);
            } else {
                // 0xE9 is written as one byte, but 0x20AC becomes "&#x20AC;". An ampersand already
                // in the text is not escaped, and decode does not turn references back.
                out += fmt::format("&#x{:X};", static_cast<std::uint32_t>(c));
            }
        }
        return out;
    }
    }
    // Reached only if form_ holds none of the four enumerators.
    return std::string(utf8);
}

std::string TextEncoding::decode(std::string_view bytes) const {
    switch (form_) {
    case Form::Utf8: {
        // The mark is itself valid UTF-8, so validation alone would leave it in the text.
        std::string_view text = lk::text::stripUtf8Bom(bytes);
        if (auto bad = lk::text::validateUtf8(text)) {
            throw std::invalid_argument("the text is not valid UTF-8: " + bad->message());
        }
        return std::string(text);
    }
    case Form::Utf16LE:
        return fromUtf16(bytes, false);
    case Form::Utf16BE:
        return fromUtf16(bytes, true);
    case Form::Latin1: {
        std::string out;
        out.reserve(bytes.size());
        for (char b : bytes) {
            // Without the cast, bytes from 0x80 up would turn into huge code points where char is
            // signed.
            lk::text::appendUtf8(out, static_cast<unsigned char>(b));
        }
        return out;
    }
    }
    return std::string(bytes);
}

} // namespace lumenkite
