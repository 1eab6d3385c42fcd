#pragma once
// Decimal text of floating-point values: the shortest digits that read back as the same value.

#include <string>

namespace lumenkite::number {

// Appends the shortest round-trip form: fixed or exponent notation, whichever is shorter
// ("0.1", "100", "1e-07", "3.4028235e+38", "-0"). The value must be finite.
void appendShortest(std::string& out, float value);
void appendShortest(std::string& out, double value);

// The same, with ".0" appended when the text has neither a point nor an exponent, so the value
// always reads as a floating-point number ("100.0", "-0.0", "0.5", "1e-07").
void appendWithPoint(std::string& out, float value);
void appendWithPoint(std::string& out, double value);

} // namespace lumenkite::number
