/*
 * Converts events to JSON and back, so that what toJson() writes eventFromJson() can read with the
 * same value types. Writing visits the property variant; reading picks the variant's type from the
 * JSON type in propertyFromJson(). The reader checks a member's type before fetching it and
 * returns at the first problem, so a caller gets a complete event or an error. A member added to
 * one direction needs its counterpart in the other.
 */
#include "analytics/sdk/EventJson.h"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace lumenkite::sdk {

using nlohmann::json;

namespace {

// eventFromJson() compares against these same two words, so changing one here makes stored events
// unreadable.
const char* kindName(EventKind kind) {
    return kind == EventKind::Auto ? "auto" : "track";
}

// The order of the tests matters: nlohmann's is_number_integer() is also true for unsigned values,
// so the unsigned case has to come first for its range check to run. A null matches none of the
// tests and ends in the error.
lk::Result<PropertyValue> propertyFromJson(const std::string& name, const json& value) {
    if (value.is_boolean()) {
        return PropertyValue(value.get<bool>());
    }
    if (value.is_number_unsigned()) {
        // Beyond the signed range only a fractional number can hold it (approximately).
        const auto wide = value.get<std::uint64_t>();
        // 9223372036854775807 still fits and stays an integer; 9223372036854775808 would turn
        // negative in the cast, so it becomes a double.
        if (wide > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return PropertyValue(static_cast<double>(wide));
        }
        return PropertyValue(static_cast<std::int64_t>(wide));
    }
    if (value.is_number_integer()) {
        return PropertyValue(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        return PropertyValue(value.get<double>());
    }
    if (value.is_string()) {
        return PropertyValue(value.get<std::string>());
    }
    if (value.is_object() || value.is_array()) {
        return PropertyValue(StructuredValue{value});
    }
    return lk::makeError("property '" + name +
                         "' is not a boolean, number, string, object or array");
}

} // namespace

json toJson(const EventProperties& properties) {
    // Starts as an object rather than the default null, so an event without properties is written
    // as {} and passes the reader's is_object() check.
    json out = json::object();
    for (const auto& entry : properties) {
        const std::string& name = entry.first;
        std::visit(
            [&out, &name](const auto& v) {
                // StructuredValue is a wrapper of our own, so its JSON is taken out; the other
                // types convert directly and keep integers apart from fractions.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, StructuredValue>) {
                    out[name] = v.json;
                } else {
                    out[name] = v;
                }
            },
            entry.second);
    }
    return out;
}

json toJson(const QueuedEvent& event) {
    json out = json::object();
    out["seq"] = event.seq;
    out["id"] = event.id;
    out["kind"] = kindName(event.kind);
    out["name"] = event.name;
    out["time"] = event.time;
    // The reader leaves userId empty when the member is absent, so an event without a user
    // survives the round trip.
    if (!event.userId.empty()) {
        out["user_id"] = event.userId;
    }
    out["properties"] = toJson(event.properties);
    return out;
}

lk::Result<QueuedEvent> eventFromJson(const json& value) {
    if (!value.is_object()) {
        return lk::makeError("an event is not a JSON object");
    }
    QueuedEvent event;
    const auto seq = value.find("seq");
    // The parser stores non-negative whole numbers as unsigned: 0 and 7 pass, -1 and 7.0 do not.
    if (seq == value.end() || !seq->is_number_unsigned()) {
        return lk::makeError("'seq' is missing or not a positive integer");
    }
    event.seq = seq->get<std::uint64_t>();
    const auto id = value.find("id");
    // get_ref() looks at the string without copying it; the type test before it is required, as it
    // throws on another type.
    if (id == value.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) {
        return lk::makeError("'id' is missing or not a non-empty string");
    }
    event.id = id->get<std::string>();
    const auto kind = value.find("kind");
    if (kind == value.end() || !kind->is_string()) {
        return lk::makeError("'kind' is missing or not a string");
    }
    if (*kind == "track") {
        event.kind = EventKind::Track;
    } else if (*kind == "auto") {
        event.kind = EventKind::Auto;
    } else {
        return lk::makeError("'kind' is neither \"track\" nor \"auto\"");
    }
    const auto name = value.find("name");
    if (name == value.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
        return lk::makeError("'name' is missing or not a non-empty string");
    }
    event.name = name->get<std::string>();
    const auto time = value.find("time");
    // Negative times are accepted. An unsigned value above the signed maximum is refused, because
    // the conversion below would change it.
    if (time == value.end() || !time->is_number_integer() ||
        (time->is_number_unsigned() &&
         time->get<std::uint64_t>() >
             static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
        return lk::makeError("'time' is missing or not an integer");
    }
    event.time = time->get<std::int64_t>();
    // Absence is normal here, but a user_id of another type, null included, rejects the event.
    if (const auto user = value.find("user_id"); user != value.end()) {
        if (!user->is_string()) {
            return lk::makeError("'user_id' is not a string");
        }
        event.userId = user->get<std::string>();
    }
    const auto properties = value.find("properties");
    if (properties == value.end() || !properties->is_object()) {
        return lk::makeError("'properties' is missing or not an object");
    }
    for (const auto& [key, item] : properties->items()) {
        auto property = propertyFromJson(key, item);
        // One unusable property rejects the whole event rather than dropping that value quietly.
        if (!property) {
            return lk::makeError(property.error());
        }
        event.properties.emplace(key, std::move(*property));
    }
    return event;
}

} // namespace lumenkite::sdk
