#pragma once
// Strict UTF-8: overlong forms, UTF-16 surrogates (U+D800..U+DFFF), values above U+10FFFF,
// truncated sequences and stray continuation bytes are all malformed.

#include "engine/text/Result.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace lk::text {

enum class Utf8ErrorKind {
    InvalidByte,         // 0xF8..0xFF never occur in UTF-8
    StrayContinuation,   // 0x80..0xBF where a sequence should start
    MissingContinuation, // a sequence interrupted by a byte that is not 0x80..0xBF
    Truncated,           // the text ends inside a sequence
    Overlong,            // a longer form than needed (0xC0, 0xC1, 0xE0 0x80.., 0xF0 0x80..)
    Surrogate,           // U+D800..U+DFFF
    TooLarge,            // above U+10FFFF
};

struct Utf8Error {
    std::size_t offset; // byte offset of the first byte of the malformed sequence
    Utf8ErrorKind kind;

    std::string_view reason() const;
    std::string message() const; // "malformed UTF-8 at byte 3: overlong encoding"
    bool operator==(const Utf8Error&) const = default;
};

std::optional<Utf8Error> validateUtf8(std::string_view text);

// A length of leading ASCII bytes, found eight bytes at a time: the text's size exactly when the
// text is all ASCII (and so valid UTF-8); otherwise at most the start of the first non-ASCII
// byte, a place where decoding can go on. Inline for callers that check many short texts.
inline std::size_t asciiPrefixLength(std::string_view text) {
    std::size_t pos = 0;
    for (; pos + 8 <= text.size(); pos += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + pos, 8);
        if ((word & 0x8080808080808080u) != 0) {
            return pos;
        }
    }
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) {
        ++pos;
    }
    return pos;
}
Result<std::u32string> decodeUtf8(std::string_view text);

// Appends the UTF-8 form of a code point; a surrogate or a value above U+10FFFF appends U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);
std::string encodeUtf8(std::u32string_view codePoints);

// The text without a leading byte-order mark (EF BB BF), if it has one.
std::string_view stripUtf8Bom(std::string_view text);

// Number of code points of valid UTF-8 text (continuation bytes are not counted).
std::size_t utf8Length(std::string_view text);

} // namespace lk::text
