#pragma once
// The properties of an analytics event: names to values, as the gameplay scripts pass them.
// Integers and fractional numbers are kept apart so that a count written as 3 reaches the
// collector as 3, not 3.0. A script's table travels as a JSON object or array.

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace lumenkite::sdk {

// A structured value: a JSON object or array, sent as it is.
struct StructuredValue {
    nlohmann::json json;
    bool operator==(const StructuredValue&) const = default;
};

using PropertyValue = std::variant<bool, std::int64_t, double, std::string, StructuredValue>;
using EventProperties = std::map<std::string, PropertyValue, std::less<>>;

} // namespace lumenkite::sdk
