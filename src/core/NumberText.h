#pragma once
// Decimal text of floating-point values: the shortest digits that read back as the same value.

#include <string>

namespace lumenkite::number {

// Appends the shortest round-trip form: fixed or exponent notation, whichever is shorter
// ("0.1", "100", "1e-07", "3.4028235e+38", "-0"). The value must be finite.
void appendShortest(std::string& out, float value);
void appendShortest(std::string& out, double value);

// The shortest round-trip digits, always with a decimal point, so the text reads as a
// floating-point number in every JSON reader:
// - values from 1e-5 up to (not including) 1e15 in fixed notation, a whole value with ".0"
//   ("100000.0", "0.0005", "-0.5", "-0.0", "16777216.0");
// - smaller and larger values in exponent notation with a point in the mantissa, an upper-case
//   "E", a sign and at least two exponent digits ("1.0E+20", "1.5E-07", "3.4028235E+38").
// The value must be finite.
void appendWithPoint(std::string& out, float value);
void appendWithPoint(std::string& out, double value);

} // namespace lumenkite::number
