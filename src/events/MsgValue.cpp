/*
 * Reads back the loosely typed values of an event's argument array. Each accessor probes the
 * variant with std::get_if and returns on a match; the only conversions here are enumeration to
 * integer and integer to number. Anything else throws what mismatch() builds, whose message names
 * the held kind through toString().
 */
#include "events/MsgValue.h"

#include <fmt/format.h>
#include <stdexcept>

namespace lumenkite {

MsgValue::MsgValue(const char* value) {
    // Constructing a std::string from null is undefined, so null leaves value_ at its default
    // alternative, None.
    if (value != nullptr) {
        value_ = std::string(value);
    }
}

bool MsgValue::asBool() const {
    if (const auto* b = std::get_if<bool>(&value_)) {
        return *b;
    }
    throw mismatch("a boolean");
}

std::int64_t MsgValue::asInteger() const {
    if (const auto* i = std::get_if<std::int64_t>(&value_)) {
        return *i;
    }
    if (const auto* e = std::get_if<EnumValue>(&value_)) {
        return e->value;
    }
    throw mismatch("an integer");
}

double MsgValue::asNumber() const {
    if (const auto* d = std::get_if<double>(&value_)) {
        return *d;
    }
    if (const auto* i = std::get_if<std::int64_t>(&value_)) {
        // Above 2^53 the result may be rounded: 9007199254740993 reads as 9007199254740992.
        return static_cast<double>(*i);
    }
    throw mismatch("a number");
}

const std::string& MsgValue::asString() const {
    if (const auto* s = std::get_if<std::string>(&value_)) {
        return *s;
    }
    throw mismatch("a string");
}

// Returns the exception so that the throw stays in the accessor: asBool() on 5 reports "event
// argument is an integer, not a boolean".
std::invalid_argument MsgValue::mismatch(std::string_view expected) const {
    return std::invalid_argument(
        fmt::format("event argument is {}, not {}", toString(kind()), expected));
}

std::string_view toString(MsgValue::Kind kind) {
    switch (kind) {
    case MsgValue::Kind::None:
        return "none";
    case MsgValue::Kind::Bool:
        return "a boolean";
    case MsgValue::Kind::Integer:
        return "an integer";
    case MsgValue::Kind::Number:
        return "a number";
    case MsgValue::Kind::String:
        return "a string";
    case MsgValue::Kind::Enum:
        return "an enumeration value";
    case MsgValue::Kind::Object:
        return "an object";
    case MsgValue::Kind::Other:
        return "a value of another type";
    }
    return "unknown";
}

} // namespace lumenkite
