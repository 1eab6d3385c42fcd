#include "core/NumberText.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace lumenkite::number {

namespace {

// Fixed notation for decimal exponents in [kFixedMin, kFixedMax); exponent notation outside.
constexpr int kFixedMin = -5;
constexpr int kFixedMax = 15;

template <class F>
void appendShortestImpl(std::string& out, F value) {
    // 32 bytes hold the longest shortest form of a double ("-2.2250738585072014e-308").
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec; // cannot fail: the buffer is large enough for every finite value
    out.append(buffer, static_cast<std::size_t>(end - buffer));
}

template <class F>
void appendWithPointImpl(std::string& out, F value) {
    // The shortest digits in scientific form, "-d.ddde+XX": the digits and the decimal exponent
    // are taken from it, and the text is laid out again.
    char buffer[32];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    (void)ec;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const bool negative = text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    std::string digits;
    digits.reserve(e);
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    if (negative) {
        out.push_back('-');
    }
    const auto n = static_cast<int>(digits.size());
    if (digits == "0" || (exponent >= kFixedMin && exponent < kFixedMax)) {
        if (digits == "0" || exponent < 0) {
            // 0.000ddd
            out.append("0.");
            if (digits != "0") {
                out.append(static_cast<std::size_t>(-exponent - 1), '0');
            }
            out.append(digits);
        } else if (exponent + 1 >= n) {
            // ddd000.0
            out.append(digits);
            out.append(static_cast<std::size_t>(exponent + 1 - n), '0');
            out.append(".0");
        } else {
            // dd.ddd
            const auto whole = static_cast<std::size_t>(exponent + 1);
            out.append(digits, 0, whole);
            out.push_back('.');
            out.append(digits, whole);
        }
        return;
    }
    out.push_back(digits.front());
    out.push_back('.');
    if (n == 1) {
        out.push_back('0');
    } else {
        out.append(digits, 1);
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) {
        out.push_back('0');
    }
    out.append(std::to_string(magnitude));
}

} // namespace

void appendShortest(std::string& out, float value) {
    appendShortestImpl(out, value);
}
void appendShortest(std::string& out, double value) {
    appendShortestImpl(out, value);
}
void appendWithPoint(std::string& out, float value) {
    appendWithPointImpl(out, value);
}
void appendWithPoint(std::string& out, double value) {
    appendWithPointImpl(out, value);
}

} // namespace lumenkite::number
