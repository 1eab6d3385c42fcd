#pragma once
// Parses a whole JSON document and, when it does not parse, says where: "FILE:LINE:COLUMN:
// reason", the form compilers use, so editors and terminals can jump to the spot.

#include "engine/text/Result.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace lk {

// `fileName` is used in the message only.
Result<nlohmann::json> parseJsonDocument(std::string_view text, std::string_view fileName);

// The 1-based line and column of byte `offset` (0-based) of `text`; columns count bytes.
struct TextLocation {
    std::size_t line = 1;
    std::size_t column = 1;
};
TextLocation locationOfByte(std::string_view text, std::size_t offset);

} // namespace lk
