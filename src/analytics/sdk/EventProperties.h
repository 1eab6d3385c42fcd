#pragma once
// The properties of an analytics event: names to plain values, as the gameplay scripts pass
// them. Integers and fractional numbers are kept apart so that a count written as 3 reaches the
// collector as 3, not 3.0.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace lumenkite::sdk {

using PropertyValue = std::variant<bool, std::int64_t, double, std::string>;
using EventProperties = std::map<std::string, PropertyValue, std::less<>>;

} // namespace lumenkite::sdk
