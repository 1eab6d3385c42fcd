/*
 * Turns the text of an editor field into a number, or into no value when the text as a whole is
 * not one. Both parsers trim the text, drop a leading plus, let std::from_chars read and then
 * demand that it consumed everything. Nothing is logged here: FormatError only builds the message
 * for the caller.
 */
#include "editor/FieldText.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace lumenkite::FieldText {

namespace {

std::string_view trimmed(std::string_view text) {
    const char* spaces = " \t\r\n";
    std::size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}

} // namespace

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    std::string_view t = trimmed(text);
    // std::from_chars takes a minus sign but no plus, so "+7" is cut to "7" first.
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
    }
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The end test refuses partly read text: "1.5" stops at the point with value 1. A number such
    // as 2147483648 fails through ec, being one past the 32-bit range.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> ParseDecimal(std::string_view text) {
    std::string_view t = trimmed(text);
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
    }
    double value = 0;
    // The fixed format leaves exponents unread, so "1e3" stops at the e and is refused below.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value,
                                     std::chars_format::fixed);
    // std::from_chars also reads "inf" and "nan", hence the finite test. The range is tested while
    // the value is still a double, because converting one beyond float's range is undefined.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

std::string FormatError(std::string_view field, std::string_view text, std::string_view wanted) {
    return fmt::format("format error: the {} field holds '{}', not {}", field, text, wanted);
}

} // namespace lumenkite::FieldText
