#pragma once
// The text rules of input fields: which characters a content type lets in, and moving over
// UTF-8 text by whole characters.

#include "engine/reflect/EnumNames.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace lk {

enum class ContentType : int {
    Standard = 0,      // any printable character
    IntegerNumber = 1, // digits, and one leading minus sign
    DecimalNumber = 2, // digits, one leading minus sign and one decimal point '.'
    Alphanumeric = 3,  // ASCII letters and digits
};

LK_ENUM_NAMES(ContentType, {"Standard", ContentType::Standard},
              {"IntegerNumber", ContentType::IntegerNumber},
              {"DecimalNumber", ContentType::DecimalNumber},
              {"Alphanumeric", ContentType::Alphanumeric})

// Whether `c` may be inserted into `text` at byte offset `caret`.
bool acceptsCharacter(ContentType type, std::string_view text, std::size_t caret, char32_t c);
// `text` with every character the type refuses left out (a character is judged where it would
// land after the ones kept before it), cut to `limit` characters when `limit` > 0.
std::string filterText(ContentType type, std::string_view text, int limit);

// Byte offsets of the neighbouring character boundaries (malformed bytes count as characters).
std::size_t nextCharacter(std::string_view text, std::size_t at);
std::size_t previousCharacter(std::string_view text, std::size_t at);
std::size_t characterCount(std::string_view text);
// Splits UTF-8 into its characters' code points, one at a time; malformed bytes give U+FFFD.
char32_t decodeAt(std::string_view text, std::size_t at);

} // namespace lk
