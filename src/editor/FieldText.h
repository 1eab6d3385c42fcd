#pragma once
// Numbers typed into the editor's fields. A field holds a whole decimal number when its text,
// spaces around it aside, is an optional sign and digits within the 32-bit range; anything else
// (an empty field, "当前关卡: 3", "1.5") is a format error, which the editors log and refuse.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumenkite::FieldText {

std::optional<std::int32_t> ParseWholeNumber(std::string_view text);
// A decimal number with an optional fraction ("0.5", "-2", "3."), finite and within float range.
std::optional<float> ParseDecimal(std::string_view text);

// The log line of a refused field: "format error: the level field holds 'abc', not a whole
// decimal number".
std::string FormatError(std::string_view field, std::string_view text, std::string_view wanted);

} // namespace lumenkite::FieldText
