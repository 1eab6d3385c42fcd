#pragma once
// Composite formatting: "{0}", "{1,-8}", "{2:F2}", "{3,6:#,##0}" placeholders, as used by the
// game's texts (tables, localized strings, scripts).
//
// Grammar: {index[,alignment][:formatString]}, "{{" and "}}" stand for literal braces.
//   index        decimal digits, below 1000000, right after '{'
//   alignment    optional '-' and digits, below 1000000; positive pads on the left (right-aligns),
//                negative pads on the right (left-aligns); width counts code points, not bytes
//   formatString everything up to the closing '}'; may not contain '{' or '}'
// Spaces are allowed after the index and around the alignment. A malformed format (unclosed
// '{', lone '}', missing index, index out of range, bad alignment, bad number format) gives an
// error result naming the position; nothing throws.
//
// Values (FormatArg): null prints nothing; booleans print "True"/"False"; strings print as they
// are; formatStrings apply to numbers only and are ignored for the other kinds.
//
// Numbers, invariant culture ('.' decimal point, ',' groups of three, '-' sign):
//   (none)  integers in full; doubles with 15 significant digits (0.1 + 0.2 is "0.3"),
//           trailing zeros dropped, scientific ("1E+15", "1E-05") when the exponent is >= 15
//           or < -4
//   D/d[n]  integers only: at least n digits ("D2": 5 -> "05", -5 -> "-05")
//   X/x[n]  integers only: hexadecimal, upper/lower case, at least n digits; negative values
//           print their 64-bit two's complement
//   F/f[n]  fixed point, n decimals (default 2)
//   N/n[n]  fixed point with group separators (default 2 decimals): "1,234.50"
//   E/e[n]  scientific, n decimals (default 6), exponent sign and at least 3 digits:
//           "1.234500E+003"
//   P/p[n]  percent: value * 100 with group separators, n decimals (default 2), then " %"
//   G/g[n]  general: n significant digits (default: as with no format), scientific when the
//           exponent is >= n or < -4, "E+XX" with at least 2 digits
//   R/r     round-trip: the fewest digits that read back as the same double
//           ("0.30000000000000004"); integers in full
//   Precision n is 0..1000. A double is first taken to 15 significant digits (G16 and up use
//   more), then rounded half away from zero to the format's precision: 0.125 with F2 is "0.13",
//   0.95 with F1 is "1.0", 2.675 with F2 is "2.68". A result that rounds to zero prints
//   without a sign.
//   NaN, positive and negative infinity print "NaN", "Infinity", "-Infinity".
// Custom numeric formats (any format string that is not a letter followed by digits):
//   0        digit or zero          #   digit, nothing when not significant
//   .        decimal point (printed only when a fraction digit follows)
//   ,        between digit placeholders: group separators; right before the point or the end
//            of the placeholders: divides by 1000 per comma
//   %        multiplies by 100 and prints '%'
//   ;        sections: positive;negative[;zero] (the negative section prints no sign)
//   \c, 'text', "text"   literal text; any other character is printed as it is
//   Scientific notation in custom formats ("0.0E+0") is not supported and is an error.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/text/Result.h"

namespace lk::text {

class FormatArg {
public:
    using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool value) : value_(value) {}
    FormatArg(char value) : value_(std::string(1, value)) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T value) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (value > static_cast<T>(INT64_MAX)) {
                value_ = static_cast<double>(value);
                return;
            }
        }
        value_ = static_cast<std::int64_t>(value);
    }
    template <std::floating_point T>
    FormatArg(T value) : value_(static_cast<double>(value)) {}
    FormatArg(const char* value) : value_(std::string(value)) {}
    FormatArg(std::string_view value) : value_(std::string(value)) {}
    FormatArg(std::string value) : value_(std::move(value)) {}

    const Value& value() const { return value_; }

private:
    Value value_;
};

Result<std::string> formatComposite(std::string_view format, std::span<const FormatArg> args);

// Convenience for C++ callers: formatComposite("{0} of {1}", {3, 10}).
inline Result<std::string> formatComposite(std::string_view format,
                                           std::initializer_list<FormatArg> args) {
    return formatComposite(format, std::span<const FormatArg>(args.begin(), args.size()));
}

// One value with one format string, as a placeholder ":formatString" applies it.
Result<std::string> formatValue(const FormatArg& value, std::string_view formatString);

} // namespace lk::text
