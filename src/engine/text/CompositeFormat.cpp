/*
 * Turns numbers, strings and booleans into text, either singly or inside a string with
 * placeholders. formatComposite scans the string, passes each placeholder's value to formatValue
 * and pads what comes back. There ValueFormatter picks the path by the value's type, and numbers
 * go on to formatNumber, which chooses between a standard letter format and customFormat. Rounding
 * to a format's precision works on the decimal digits held in a Decimal, not on the binary double,
 * so it follows the digits people see. Failures travel back as error results, and formatComposite
 * adds the position to them.
 */
#include "engine/text/CompositeFormat.h"

#include "engine/text/Utf8.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <vector>

namespace lk::text {

namespace {

constexpr int MaxPrecision = 1000;
// Tested after each digit is added, so the running number is at most 999,999 * 10 + 9 and cannot
// overflow even a 32-bit long.
constexpr long MaxIndexOrAlignment = 1000000;

// A decimal number: 0.digits * 10^point, digits without leading or trailing zeros; no digits
// means zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    // May lie outside the digits on either side: 1200 is "12" with point 4, and 0.05 is "5" with
    // point -1.
    int point = 0;

    bool zero() const { return digits.empty(); }
    // Positions before or after the stored digits read as '0', so callers can walk across the
    // whole number without caring which zeros are stored. For 0.05 the first decimal is at index
    // -1 and reads '0', the second at index 0 and reads '5'.
    char digitAt(long i) const {
        return i >= 0 && i < static_cast<long>(digits.size()) ? digits[static_cast<std::size_t>(i)]
                                                              : '0';
    }
    // Restores the rule that digits has no outer zeros. Trailing zeros can go freely, but each
    // leading zero removed lowers point by one to keep the value: "005" with point 3 becomes "5"
    // with point 1. Zero ends as no digits and point 0, which the other functions rely on.
    void trim() {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        std::size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        digits.erase(0, lead);
        point -= static_cast<int>(lead);
        if (digits.empty())
            point = 0;
    }
    // Keeps the first `keep` digits, rounding half away from zero.
    void roundAt(long keep) {
        if (keep >= static_cast<long>(digits.size()))
            return;
        // A negative keep means that the value is below a tenth of the last printed place, so it
        // rounds to zero: 0.05 with no decimals has keep -1. A keep of 0 goes on, because 0.5 must
        // still round up to 1.
        if (keep < 0) {
            digits.clear();
            point = 0;
            return;
        }
        // The first dropped digit alone decides, since half and above goes away from zero.
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            // Carries through nines. They would turn into trailing zeros, which are not stored, so
            // they are removed: 1.996 to two decimals goes from "199" to "1" and then to "2". When
            // only nines were kept, the number grows by one place: 9.99 to one decimal becomes "1"
            // with point 2, which is 10.
            while (!digits.empty() && digits.back() == '9')
                digits.pop_back();
            if (digits.empty()) {
                digits.assign(1, '1'); // not = "1": GCC 12 warns falsely on that at -O3
                ++point;
            } else {
                ++digits.back();
            }
        }
        // Cutting without a carry can leave zeros at the end: "1004" kept to three digits is
        // "100", stored as "1".
        trim();
    }
    void roundFraction(int decimals) { roundAt(static_cast<long>(point) + decimals); }
    // The negative flag survives rounding to zero, so the sign has to be asked for here: -0.001
    // with two decimals prints "0.00".
    bool showsSign() const { return negative && !zero(); }
};

Decimal fromInteger(std::int64_t value) {
    Decimal d;
    d.negative = value < 0;
    // Negates in unsigned arithmetic, because the smallest 64-bit integer has no positive
    // counterpart and negating it as signed would overflow.
    const std::uint64_t magnitude =
        d.negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    d.digits = std::to_string(magnitude);
    d.point = static_cast<int>(d.digits.size());
    d.trim();
    return d;
}

// Parses "d.ddddde+XX" as written by std::to_chars in scientific form.
Decimal fromScientific(std::string_view text, bool negative) {
    Decimal d;
    d.negative = negative;
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.')
            d.digits.push_back(c);
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    // std::from_chars does not accept a leading '+', and exponent would stay 0.
    if (!exp.empty() && exp.front() == '+')
        exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    // The scientific form has one digit before its point and Decimal has none, hence the extra
    // one: "1.25e+02" gives digits "125" and point 3.
    d.point = exponent + 1;
    d.trim();
    return d;
}

// The double with `significant` digits, correctly rounded from its binary value.
Decimal roundedDecimal(double value, int significant) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                 std::chars_format::scientific, significant - 1);
    return fromScientific(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)),
                          std::signbit(value));
}

// The fewest digits that read back as the same double.
Decimal shortestDecimal(double value) {
    // The shortest form of a double needs at most 17 significant digits, so point and exponent fit
    // easily.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                 std::chars_format::scientific);
    return fromScientific(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)),
                          std::signbit(value));
}

std::string integerPart(const Decimal& d, bool grouping) {
    std::string out;
    if (d.point <= 0)
        return "0";
    for (int i = 0; i < d.point; ++i) {
        out.push_back(d.digitAt(i));
        // Counting the digits still to come puts the commas right whatever the length: in 1234567
        // six are left after the 1 and three after the 4, giving "1,234,567".
        const int left = d.point - 1 - i;
        if (grouping && left > 0 && left % 3 == 0)
            out.push_back(',');
    }
    return out;
}

std::string fixed(Decimal d, int decimals, bool grouping) {
    // Rounds before the sign and the integer part are read, since both can change: -0.004 loses
    // its sign at two decimals, and 9.996 becomes "10.00".
    d.roundFraction(decimals);
    std::string out = d.showsSign() ? "-" : "";
    out += integerPart(d, grouping);
    if (decimals > 0) {
        out.push_back('.');
        // Decimal k sits at index point + k, which is negative for the zeros right after the point
        // in small numbers.
        for (int k = 0; k < decimals; ++k)
            out.push_back(d.digitAt(static_cast<long>(d.point) + k));
    }
    return out;
}

// The sign is always written, and minDigits pads only the number: exponent 5 with 2 digits and
// letter 'E' is "E+05".
std::string exponentText(int exponent, char letter, int minDigits) {
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return std::string(1, letter) + (exponent < 0 ? "-" : "+") + digits;
}

std::string scientific(Decimal d, int decimals, char letter) {
    // One digit more than the decimals, for the digit before the point. A carry also moves point,
    // so the exponent below is right: 999.96 with two decimals becomes "1.00E+003".
    d.roundAt(decimals + 1);
    std::string out = d.showsSign() ? "-" : "";
    out.push_back(d.digitAt(0));
    if (decimals > 0) {
        out.push_back('.');
        for (int k = 1; k <= decimals; ++k)
            out.push_back(d.digitAt(k));
    }
    // Zero is stored with point 0, which would otherwise print as exponent -1.
    return out + exponentText(d.zero() ? 0 : d.point - 1, letter, 3);
}

// General form of already rounded digits; scientific when the exponent is >= limit or < -4.
std::string general(const Decimal& d, int limit, char letter) {
    if (d.zero())
        return "0";
    std::string out = d.negative ? "-" : "";
    // Exponent of the first digit: 1234 has point 4 and so exponent 3. For 0.0001 it is -4, which
    // still prints in plain form, while 0.00001 has -5 and prints as "1E-05".
    const int exponent = d.point - 1;
    const long count = static_cast<long>(d.digits.size());
    if (exponent >= limit || exponent < -4) {
        out.push_back(d.digits[0]);
        if (count > 1) {
            out.push_back('.');
            out.append(d.digits, 1);
        }
        return out + exponentText(exponent, letter, 2);
    }
    out += integerPart(d, false);
    if (count > d.point) {
        out.push_back('.');
        // Starts at a negative index for values below 0.1, where digitAt supplies the zeros after
        // the point: 0.05 runs from -1 and prints "0.05".
        for (long i = d.point; i < count; ++i)
            out.push_back(d.digitAt(i));
    }
    return out;
}

// A double keeps any decimal number of 15 digits, while more digits can show the error of the
// binary form. It also serves as the exponent limit at which the default form turns scientific.
constexpr int DoubleDigits = 15;

// The default form of a double: 15 significant digits, as people read the number.
std::string defaultDouble(double value) {
    return general(roundedDecimal(value, DoubleDigits), DoubleDigits, 'E');
}

// --- custom numeric formats ---------------------------------------------------------------

// Splits at ';' outside quotes and escapes.
std::vector<std::string_view> sections(std::string_view format) {
    // The views point into the format, which must outlive them. There is at least one entry, even
    // for an empty format, so callers can read the first without a check.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\\') {
            // Steps over the escaped character, so "\\;" does not split. Inside quotes a backslash
            // has no such meaning, here and in customFormat.
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            out.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(format.substr(start));
    return out;
}

// Works in two passes over one section: the first counts placeholders, commas and percent signs,
// then the number is scaled and rounded, and the second pass writes it. All of the shape must be
// known first, because a comma or '%' near the end changes the digits printed at the start.
Result<std::string> customFormat(Decimal d, std::string_view format) {
    const std::vector<std::string_view> parts = sections(format);
    if (parts.size() > 3)
        return makeError("more than three sections in number format \"" + std::string(format) +
                         "\"");
    bool printSign = true;
    std::string_view section = parts[0];
    // The section is chosen from the value before rounding, so -0.001 with "0;(0)" prints "(0)".
    // An empty negative section falls back to the first one, which then prints the sign itself.
    if (d.negative && !d.zero() && parts.size() >= 2 && !parts[1].empty()) {
        section = parts[1];
        printSign = false;
    } else if (d.zero() && parts.size() == 3 && !parts[2].empty()) {
        section = parts[2];
    }

    // First pass: the shape of the number.
    int intPlaceholders = 0, fracPlaceholders = 0, percents = 0, scaleCommas = 0;
    // Placeholder positions counted separately on each side of the point, -1 for none. They mark
    // how far zeros must be printed even when they are not significant.
    int firstZeroInt = -1, lastZeroFrac = -1;
    bool seenPoint = false, grouping = false;
    int pendingCommas = 0; // commas since the last integer placeholder
    char quote = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        switch (c) {
        case '\\':
            ++i;
            break;
        case '\'':
        case '"':
            quote = c;
            break;
        case '0':
        case '#':
            if (seenPoint) {
                if (c == '0')
                    lastZeroFrac = fracPlaceholders;
                ++fracPlaceholders;
            } else {
                // Commas group only if a placeholder stands on both sides, as in "#,##0". They
                // stay pending until the next placeholder, the point or the end shows which
                // meaning they have.
                if (pendingCommas > 0 && intPlaceholders > 0)
                    grouping = true;
                pendingCommas = 0;
                if (c == '0' && firstZeroInt < 0)
                    firstZeroInt = intPlaceholders;
                ++intPlaceholders;
            }
            break;
        case '.':
            if (!seenPoint) {
                seenPoint = true;
                scaleCommas += intPlaceholders > 0 ? pendingCommas : 0;
                pendingCommas = 0;
            }
            break;
        case ',':
            if (!seenPoint)
                ++pendingCommas;
            break;
        case '%':
            ++percents;
            break;
        case 'E':
        case 'e':
            // An 'E' counts as an exponent only before '0', "+0" or "-0", so a text such as "0
            // EUR" keeps its letter as a literal.
            if (i + 1 < section.size() &&
                (section[i + 1] == '0' || ((section[i + 1] == '+' || section[i + 1] == '-') &&
                                           i + 2 < section.size() && section[i + 2] == '0')))
                return makeError("scientific notation in custom number format \"" +
                                 std::string(format) + "\" is not supported");
            break;
        default:
            break;
        }
    }
    if (quote)
        return makeError("unclosed quote in number format \"" + std::string(format) + "\"");
    // Without a point, commas after the last placeholder scale the number: 1234567 with "0,,"
    // prints "1".
    if (!seenPoint && intPlaceholders > 0)
        scaleCommas += pendingCommas;

    // Scaling by powers of ten only moves the point, so it loses no digits. Zero must keep point
    // 0, or "0%" would print it with two integer digits, "00%".
    if (!d.zero())
        d.point += 2 * percents - 3 * scaleCommas;
    // Must follow the scaling, so that rounding happens at the places printed: 0.125 with "0%"
    // becomes 12.5 first and then "13%".
    d.roundFraction(fracPlaceholders);

    // Integer digits, at least as many as there are placeholders from the first '0' on.
    std::string intDigits;
    // Empty for values below one, so 0.5 with "#.##" prints ".5" with nothing before the point.
    for (int i = 0; i < d.point; ++i)
        intDigits.push_back(d.digitAt(i));
    // In "#00" the first '0' is placeholder 1 of 3, so at least two digits are printed and 5
    // becomes "05".
    const int minInt = firstZeroInt < 0 ? 0 : intPlaceholders - firstZeroInt;
    if (static_cast<int>(intDigits.size()) < minInt)
        intDigits.insert(0, static_cast<std::size_t>(minInt) - intDigits.size(), '0');
    // Fraction digits, trailing zeros dropped down to the last '0' placeholder.
    std::string fracDigits;
    for (int k = 0; k < fracPlaceholders; ++k)
        fracDigits.push_back(d.digitAt(static_cast<long>(d.point) + k));
    // With "0.0##" the last '0' is fraction placeholder 0, so one digit always stays: 1.5 goes
    // from "500" to "5", and 2 keeps a single "0".
    while (static_cast<int>(fracDigits.size()) > lastZeroFrac + 1 && fracDigits.back() == '0')
        fracDigits.pop_back();

    std::string out = printSign && d.showsSign() ? "-" : "";
    const int totalInt = static_cast<int>(intDigits.size());
    int intIndex = 0;  // placeholders met before the point
    int fracIndex = 0; // placeholders met after the point
    bool afterPoint = false;
    // Grouping counts the number's digits, not the characters written, so literals between
    // placeholders do not shift the commas.
    const auto emitIntDigit = [&](int j) {
        out.push_back(intDigits[static_cast<std::size_t>(j)]);
        const int left = totalInt - 1 - j;
        if (grouping && left > 0 && left % 3 == 0)
            out.push_back(',');
    };
    quote = 0;
    // Follows the same quote and escape rules as the first pass. If one of them changes, the other
    // must too, or the placeholder indexes no longer match the counts.
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                out.push_back(c);
            continue;
        }
        switch (c) {
        case '\\':
            if (i + 1 < section.size())
                out.push_back(section[++i]);
            break;
        case '\'':
        case '"':
            quote = c;
            break;
        case '0':
        case '#':
            if (afterPoint) {
                // Dropped zeros leave fewer digits than placeholders, and the remaining
                // placeholders print nothing.
                if (fracIndex < static_cast<int>(fracDigits.size()))
                    out.push_back(fracDigits[static_cast<std::size_t>(fracIndex)]);
                ++fracIndex;
            } else {
                // Placeholder k of n takes digit (total - n + k); the first takes any extras.
                const int j = totalInt - intPlaceholders + intIndex;
                // Extra digits go out ahead of the first placeholder: 12345 with "0-00" has j = 2
                // there, so it prints 123, then the literal and 45, giving "123-45".
                if (intIndex == 0)
                    for (int extra = 0; extra < j; ++extra)
                        emitIntDigit(extra);
                // Negative when the number has fewer digits than the section has placeholders: 5
                // with "###" gives -2, -1 and 0, and only the last one prints.
                if (j >= 0)
                    emitIntDigit(j);
                ++intIndex;
            }
            break;
        case '.':
            if (!afterPoint) {
                afterPoint = true;
                // No placeholder before the point could print the integer digits, so they go out
                // here: 12.5 with ".00" is "12.50".
                if (intPlaceholders == 0)
                    for (int j = 0; j < totalInt; ++j)
                        emitIntDigit(j);
                if (!fracDigits.empty())
                    out.push_back('.');
            } else {
                // Later points are literals among the fraction digits: 1.25 with "0.0.0" prints
                // "1.2.5".
                out.push_back(c);
            }
            break;
        case ',':
            break;
        default:
            out.push_back(c);
            break;
        }
    }
    return out;
}

// --- standard formats ---------------------------------------------------------------------

struct Standard {
    char letter;
    std::optional<int> precision;
};

// A letter followed by at most a few digits is a standard format; anything else is custom.
std::optional<Standard> parseStandard(std::string_view format, std::string& error) {
    // Has three outcomes: nothing for a custom format, a Standard, or a Standard with error filled
    // in. The caller therefore has to look at error before using the result.
    if (format.empty() ||
        !((format[0] >= 'A' && format[0] <= 'Z') || (format[0] >= 'a' && format[0] <= 'z')))
        return std::nullopt;
    for (char c : format.substr(1))
        if (c < '0' || c > '9')
            return std::nullopt;
    Standard s{format[0], std::nullopt};
    if (format.size() > 1) {
        // Limits the text to four digits before parsing, so the number fits an int. Leading zeros
        // count as well: "F00002" is refused.
        if (format.size() > 5) {
            error = "precision too large in number format \"" + std::string(format) + "\"";
            return s;
        }
        int n = 0;
        std::from_chars(format.data() + 1, format.data() + format.size(), n);
        if (n > MaxPrecision) {
            error = "precision too large in number format \"" + std::string(format) + "\"";
            return s;
        }
        s.precision = n;
    }
    return s;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Exactly one of integer and real is set, and d is the same value in decimal form. D and X use
// integer to refuse doubles; the shortest forms read the original value instead of d.
Result<std::string> formatNumber(const Decimal& d, std::optional<std::int64_t> integer,
                                 std::optional<double> real, std::string_view format) {
    // d is not read on this path, and the caller leaves it empty for doubles.
    if (format.empty())
        return integer ? std::to_string(*integer) : defaultDouble(*real);
    std::string error;
    const std::optional<Standard> standard = parseStandard(format, error);
    if (!error.empty())
        return makeError(error);
    if (!standard)
        return customFormat(d, format);

    const char letter = standard->letter;
    // -1 stands for no precision, which keeps "F" (two decimals) apart from "F0" (none).
    const int p = standard->precision.value_or(-1);
    switch (upper(letter)) {
    case 'D': {
        if (!integer)
            return makeError("number format \"" + std::string(format) + "\" needs an integer");
        std::string digits = d.zero() ? "0" : integerPart(d, false);
        // Pads before the sign is added, so the precision counts digits only.
        if (static_cast<int>(digits.size()) < p)
            digits.insert(0, static_cast<std::size_t>(p) - digits.size(), '0');
        return (d.showsSign() ? "-" : "") + digits;
    }
    case 'X': {
        if (!integer)
            return makeError("number format \"" + std::string(format) + "\" needs an integer");
        std::string digits = letter == 'X'
                                 ? fmt::format("{:X}", static_cast<std::uint64_t>(*integer))
                                 : fmt::format("{:x}", static_cast<std::uint64_t>(*integer));
        if (static_cast<int>(digits.size()) < p)
            digits.insert(0, static_cast<std::size_t>(p) - digits.size(), '0');
        return digits;
    }
    case 'F':
        return fixed(d, p < 0 ? 2 : p, false);
    case 'N':
        return fixed(d, p < 0 ? 2 : p, true);
    case 'E':
        return scientific(d, p < 0 ? 6 : p, letter);
    case 'P': {
        Decimal scaled = d;
        // Multiplies by 100 by moving the point. Zero is left alone, since with point 2 it would
        // print "00.00 %".
        if (!scaled.zero())
            scaled.point += 2;
        return fixed(scaled, p < 0 ? 2 : p, true) + " %";
    }
    case 'G': {
        const char e = letter == 'G' ? 'E' : 'e';
        // "G0" is treated like a bare "G".
        if (p <= 0) {
            if (integer)
                return std::to_string(*integer);
            return general(roundedDecimal(*real, DoubleDigits), DoubleDigits, e);
        }
        if (real && p > DoubleDigits)
            return general(roundedDecimal(*real, p), p, e);
        // Also serves integers: 1234 with "G2" rounds to "12" with exponent 3, which reaches the
        // limit of 2 and prints "1.2E+03".
        Decimal rounded = d;
        rounded.roundAt(p);
        return general(rounded, p, e);
    }
    case 'R':
        // The exponent letter is 'E' for both "R" and "r".
        return integer ? std::to_string(*integer) : general(shortestDecimal(*real), 15, 'E');
    default:
        return makeError("unknown number format \"" + std::string(format) + "\"");
    }
}

// Visitor over the kinds a FormatArg can hold. A new kind in FormatArg::Value needs its own
// overload here.
struct ValueFormatter {
    std::string_view format;

    Result<std::string> operator()(std::monostate) const { return std::string(); }
    Result<std::string> operator()(bool value) const {
        return std::string(value ? "True" : "False");
    }
    Result<std::string> operator()(const std::string& value) const { return value; }
    Result<std::string> operator()(std::int64_t value) const {
        return formatNumber(fromInteger(value), value, std::nullopt, format);
    }
    Result<std::string> operator()(double value) const {
        // NaN and infinity must be caught before the conversion to Decimal, as they have no digits
        // or exponent to parse.
        if (std::isnan(value))
            return std::string("NaN");
        if (std::isinf(value))
            return std::string(value < 0 ? "-Infinity" : "Infinity");
        // Formats round from the 15 significant digits of the default form, so 0.95 with "F1"
        // is "1.0" and 2.675 with "F2" is "2.68", as written in the source.
        Decimal d = format.empty() ? Decimal{} : roundedDecimal(value, DoubleDigits);
        return formatNumber(d, std::nullopt, value, format);
    }
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

Result<std::string> formatValue(const FormatArg& value, std::string_view formatString) {
    return std::visit(ValueFormatter{formatString}, value.value());
}

Result<std::string> formatComposite(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    const std::size_t n = format.size();
    const auto fail = [&](std::size_t pos, std::string_view what) {
        return makeError(
            fmt::format("format error at position {} in \"{}\": {}", pos, format, what));
    };
    std::size_t pos = 0;
    while (pos < n) {
        const char c = format[pos];
        if (c == '}') {
            if (pos + 1 < n && format[pos + 1] == '}') {
                out.push_back('}');
                pos += 2;
                continue;
            }
            return fail(pos, "'}' without '{' (write \"}}\" for a brace)");
        }
        if (c != '{') {
            out.push_back(c);
            ++pos;
            continue;
        }
        if (pos + 1 < n && format[pos + 1] == '{') {
            out.push_back('{');
            pos += 2;
            continue;
        }
        // Remembers the '{' for error messages, while pos moves on. No spaces are skipped before
        // the index, so "{ 0}" is an error.
        const std::size_t open = pos++;
        const auto skipSpaces = [&] {
            while (pos < n && format[pos] == ' ')
                ++pos;
        };
        if (pos >= n || !isDigit(format[pos]))
            return fail(open, pos >= n ? "unclosed '{'" : "expected an argument index after '{'");
        long index = 0;
        while (pos < n && isDigit(format[pos])) {
            index = index * 10 + (format[pos++] - '0');
            if (index >= MaxIndexOrAlignment)
                return fail(open, "argument index too large");
        }
        skipSpaces();
        long alignment = 0;
        if (pos < n && format[pos] == ',') {
            ++pos;
            skipSpaces();
            bool left = false;
            if (pos < n && format[pos] == '-') {
                left = true;
                ++pos;
            }
            if (pos >= n || !isDigit(format[pos]))
                return fail(open, "expected a number after ',' (alignment)");
            while (pos < n && isDigit(format[pos])) {
                alignment = alignment * 10 + (format[pos++] - '0');
                if (alignment >= MaxIndexOrAlignment)
                    return fail(open, "alignment too large");
            }
            if (left)
                alignment = -alignment;
            skipSpaces();
        }
        std::string_view itemFormat;
        if (pos < n && format[pos] == ':') {
            const std::size_t start = ++pos;
            // The first '}' ends the format string even inside quotes, so a custom format cannot
            // print a brace: "{0:'}'}" passes on a lone quote and fails.
            while (pos < n && format[pos] != '}' && format[pos] != '{')
                ++pos;
            if (pos < n && format[pos] == '{')
                return fail(pos, "'{' inside a format string");
            itemFormat = format.substr(start, pos - start);
        }
        if (pos >= n)
            return fail(open, "unclosed '{'");
        if (format[pos] != '}')
            return fail(pos, "expected '}', ',' or ':' in placeholder");
        ++pos;
        // Checked once the whole placeholder is parsed, so a syntax error is reported ahead of a
        // missing argument.
        if (index >= static_cast<long>(args.size()))
            return fail(open, fmt::format("argument index {} out of range ({} argument{})", index,
                                          args.size(), args.size() == 1 ? "" : "s"));
        Result<std::string> text = formatValue(args[static_cast<std::size_t>(index)], itemFormat);
        // One failing placeholder drops the whole result; no partial text is returned.
        if (!text)
            return fail(open, text.error());
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        const std::size_t length = utf8Length(*text);
        // Text longer than the width is kept whole, and pad stays 0 instead of wrapping around
        // below zero.
        const std::size_t pad = length < width ? width - length : 0;
        if (alignment > 0)
            out.append(pad, ' ');
        out += *text;
        if (alignment < 0)
            out.append(pad, ' ');
    }
    return out;
}

} // namespace lk::text
