/*
 * Checks text formatting with numbered placeholders, mostly through tables of format, arguments
 * and expected text. The tables go from placeholder syntax to default number output, then to
 * standard formats (a letter and a precision) and custom digit patterns. Malformed input must come
 * back as an error result that names a position. The last test formats single values without
 * placeholders.
 */
#include "engine/text/CompositeFormat.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

// GCC 12 at -O2 with the sanitizers reports std::string members of the long initializer lists
// below as "may be used uninitialized" (a false positive of its variant copy analysis).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace lk::text {
namespace {

struct Case {
    std::string_view format;
    std::vector<FormatArg> args;
    std::string_view expected;
};

// The ASSERT leaves this helper at the first format that fails, so the result is not read without
// a value and the rest of that table is skipped. A wrong text is just recorded and the loop goes
// on.
void expectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const Result<std::string> result = formatComposite(c.format, c.args);
        ASSERT_TRUE(result) << c.format << ": " << result.error();
        EXPECT_EQ(*result, c.expected) << "format \"" << c.format << "\"";
    }
}

// Width is a minimum: 12345 in width 2 is not cut. It counts characters and not bytes, so the two
// Chinese characters get two spaces in width 4. In "{{{0}}}" the outer pairs are escapes around a
// real placeholder, and a null argument prints nothing.
TEST(CompositeFormat, PlaceholdersAlignmentAndEscapes) {
    expectAll({
        {"", {}, ""},
        {"no placeholders", {}, "no placeholders"},
        {"{0} of {1}", {3, 10}, "3 of 10"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-5}]", {42}, "[42   ]"},
        {"[{0,2}]", {12345}, "[12345]"},
        {"[{0 , -4 :D2}]", {7}, "[07  ]"},
        {"[{0,6:F1}]", {2.25}, "[   2.3]"},
        {"[{0,4}]", {"中文"}, "[  中文]"},
        {"{{0}}", {1}, "{0}"},
        {"{{{0}}}", {7}, "{7}"},
        {"}}{{", {}, "}{"},
        {"{0}{1}{2}|{3}", {nullptr, true, false, "s"}, "TrueFalse|s"},
        {"{0:D5}", {"text ignores formats"}, "text ignores formats"},
        {"第{0}关", {12}, "第12关"},
    });
}

// Doubles show at most 15 significant digits, which turns 0.1 + 0.2 into 0.3, while R keeps all
// that are needed to read the same value back. Exponents appear from 1e15 up and below 0.0001. A
// float is widened first, so 0.1f shows its own rounding error. The smallest integer is written as
// a subtraction because its positive half does not fit a long long.
TEST(CompositeFormat, DefaultNumberForms) {
    expectAll({
        {"{0}", {0}, "0"},
        {"{0}", {-9223372036854775807LL - 1}, "-9223372036854775808"},
        {"{0}", {0.1}, "0.1"},
        {"{0}", {3.0}, "3"},
        {"{0}", {-2.5}, "-2.5"},
        {"{0}", {1e14}, "100000000000000"},
        {"{0}", {1e15}, "1E+15"},
        {"{0}", {1.2345678901234567e17}, "1.23456789012346E+17"},
        {"{0}", {0.1 + 0.2}, "0.3"},
        {"{0}", {1.0 / 3.0}, "0.333333333333333"},
        {"{0}", {0.0001}, "0.0001"},
        {"{0}", {0.00001}, "1E-05"},
        {"{0}", {1.5e-7}, "1.5E-07"},
        {"{0}", {0.1f}, "0.100000001490116"},
        {"{0}", {std::numeric_limits<double>::quiet_NaN()}, "NaN"},
        {"{0}", {std::numeric_limits<double>::infinity()}, "Infinity"},
        {"{0:F2}", {-std::numeric_limits<double>::infinity()}, "-Infinity"},
        {"{0:R}", {0.30000000000000004}, "0.30000000000000004"},
    });
}

// Halves round away from zero (2.5 to 3, -2.5 to -3), judged on the decimal digits: 2.675 gives
// 2.68 although the stored double lies slightly below it. A negative that rounds to zero loses its
// sign. D counts digits without the sign, X shows negatives as 64-bit two's complement, and G
// changes to an exponent when the number has more integer digits than the precision, as 12345 does
// with G3.
TEST(CompositeFormat, StandardNumberFormats) {
    expectAll({
        {"{0:D}", {123}, "123"},
        {"{0:D2}", {5}, "05"},
        {"{0:d4}", {-5}, "-0005"},
        {"{0:D2}", {123}, "123"},
        {"{0:X}", {255}, "FF"},
        {"{0:x4}", {255}, "00ff"},
        {"{0:X}", {-1}, "FFFFFFFFFFFFFFFF"},
        {"{0:F}", {1234.5}, "1234.50"},
        {"{0:F2}", {3.14159}, "3.14"},
        {"{0:f0}", {2.5}, "3"},
        {"{0:F0}", {-2.5}, "-3"},
        {"{0:F2}", {0.125}, "0.13"},
        {"{0:F2}", {12}, "12.00"},
        {"{0:F1}", {0.95}, "1.0"}, // 0.94999999999999995559... exactly
        {"{0:F2}", {2.675}, "2.68"},
        {"{0:0.0}", {0.95}, "1.0"},
        {"{0:F2}", {-0.001}, "0.00"},
        {"{0:F3}", {1e-10}, "0.000"},
        {"{0:N}", {1234567.891}, "1,234,567.89"},
        {"{0:N0}", {1234}, "1,234"},
        {"{0:n1}", {-1234.56}, "-1,234.6"},
        {"{0:N0}", {999.5}, "1,000"},
        {"{0:N2}", {12}, "12.00"},
        {"{0:E}", {1234.5}, "1.234500E+003"},
        {"{0:e2}", {1234.5}, "1.23e+003"},
        {"{0:E2}", {0}, "0.00E+000"},
        {"{0:E1}", {0.00012}, "1.2E-004"},
        {"{0:E0}", {-99999}, "-1E+005"},
        {"{0:P}", {0.1234}, "12.34 %"},
        {"{0:P0}", {0.5}, "50 %"},
        {"{0:p1}", {12.345}, "1,234.5 %"},
        {"{0:P0}", {1}, "100 %"},
        {"{0:G}", {1234.5678}, "1234.5678"},
        {"{0:G3}", {1234.5678}, "1.23E+03"},
        {"{0:g3}", {0.000012345}, "1.23e-05"},
        {"{0:G4}", {12.5}, "12.5"},
        {"{0:G}", {12345}, "12345"},
        {"{0:G3}", {12345}, "1.23E+04"},
        {"{0:G17}", {1e15}, "1000000000000000"},
        {"{0:G17}", {0.1}, "0.10000000000000001"},
        {"{0:G2}", {0.0}, "0"},
    });
}

// A 0 forces a digit and a # leaves it out when it is not needed, so "#" prints nothing for 0. A
// comma between digits groups them, but one after the last integer digit divides by 1000: 1234567
// becomes 1234.567 and then 1235. Sections stand for positive, negative and zero, and the negative
// one supplies its own sign, here brackets. Digits fill from the right, with extra ones in front:
// 1234-567.
TEST(CompositeFormat, CustomNumberFormats) {
    expectAll({
        {"{0:00}", {7}, "07"},
        {"{0:00}", {123}, "123"},
        {"{0:00}:{1:00}", {3, 5}, "03:05"},
        {"{0:0.00}", {3.14159}, "3.14"},
        {"{0:0.00}", {2}, "2.00"},
        {"{0:0.00}", {-0.004}, "0.00"},
        {"{0:#,##0}", {1234567}, "1,234,567"},
        {"{0:#,##0}", {0}, "0"},
        {"{0:#,##0}", {-999}, "-999"},
        {"{0:#,##0.00}", {-1234.5}, "-1,234.50"},
        {"{0:#.##}", {0.5}, ".5"},
        {"{0:0.##}", {1.0}, "1"},
        {"{0:0.##}", {1.234}, "1.23"},
        {"{0:0.0#}", {1.2}, "1.2"},
        {"{0:#}", {0}, ""},
        {"{0:0%}", {0.25}, "25%"},
        {"{0:0.0%}", {0.1234}, "12.3%"},
        {"{0:0,}", {1234567}, "1235"},
        {"{0:0,.0}", {1234567}, "1234.6"},
        {"{0:0;(0)}", {-5}, "(5)"},
        {"{0:0;(0)}", {5}, "5"},
        {"{0:0;(0);zero}", {0}, "zero"},
        {"{0:000-000}", {123456}, "123-456"},
        {"{0:000-000}", {1234567}, "1234-567"},
        {"{0:'#'0}", {5}, "#5"},
        {"{0:\\#0}", {5}, "#5"},
        {"{0:x0 pts}", {5}, "x5 pts"},
        {"{0:00.0}", {5.25}, "05.3"},
        {"{0:.00}", {12.5}, "12.50"},
    });
}

TEST(CompositeFormat, MalformedFormatsAreErrors) {
    // A single argument, which makes index 1 the first one out of range.
    const std::vector<FormatArg> one{1};
    for (std::string_view format :
         {"{", "{0", "{0,", "{0,5", "{0:F2", "}", "a}b", "{0}}", "{}", "{a}", "{ 0}", "{-1}",
          "{1}", "{0,}", "{0,x}", "{0,-}", "{0 x}", "{0:{}", "{0:Q}", "{0:D2000}",
          "{0:F99999999999}", "{1000000}", "{0,1000000}", "{0:0.0E+0}", "{0:'open}",
          "{0:0;1;2;3}"}) {
        const Result<std::string> result = formatComposite(format, one);
        // The message is built when the check fails, and then there is a value to print.
        EXPECT_FALSE(result) << "format \"" << format << "\" gave \"" << *result << "\"";
        if (!result) {
            EXPECT_NE(result.error().find("format error at position"), std::string::npos)
                << result.error();
        }
    }
    // Pins the whole message. Positions count from 0, so the brace after "ab" is at 2.
    EXPECT_EQ(formatComposite("ab{1}", one).error(),
              "format error at position 2 in \"ab{1}\": argument index 1 out of range "
              "(1 argument)");
    // D and X take integers. A double is refused even when its value is whole, like 2.0.
    EXPECT_FALSE(formatComposite("{0:D2}", {2.0}));
    EXPECT_FALSE(formatComposite("{0:X}", {1.5}));
}

TEST(CompositeFormat, SingleValue) {
    EXPECT_EQ(formatValue(FormatArg(3.14159), "F3").value(), "3.142");
    // Too large for a signed 64-bit integer, and shown with 15 digits like a double.
    EXPECT_EQ(formatValue(FormatArg(std::uint64_t{18446744073709551615ULL}), "").value(),
              "1.84467440737096E+19");
    EXPECT_EQ(formatValue(FormatArg('c'), "").value(), "c");
}

} // namespace
} // namespace lk::text
