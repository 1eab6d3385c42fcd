/*
 * Holds the non-template part of Tools: error logging with fixed prefixes, and time conversions
 * that count milliseconds from the Unix epoch. ConversionTimeStamp goes through FormatTime, so it
 * throws std::out_of_range for the same inputs.
 */
#include "core/Tools.h"

#include <fmt/format.h>
#include <stdexcept>

namespace lumenkite {

namespace {

constexpr std::int64_t kMillisecondsPerHour = 3'600'000;

lk::text::DateTime epoch() {
    return *lk::text::DateTime::fromTicks(lk::text::DateTime::UnixEpochTicks);
}

} // namespace

void Tools::logSerializeError(std::string_view message) {
    lk::log::error(std::string(SerializeErrorPrefix) + std::string(message));
}

void Tools::logDeserializeError(std::string_view message) {
    lk::log::error(std::string(DeserializeErrorPrefix) + std::string(message));
}

lk::text::DateTime Tools::FormatTime(std::int64_t dif) {
    lk::Result<lk::text::DateTime> time = epoch().addMilliseconds(dif);
    if (!time) {
        throw std::out_of_range(
            fmt::format("{} ms from 1970-01-01 is not a date-time: {}", dif, time.error()));
    }
    return *time;
}

std::string Tools::FormaRemaintTime(std::int64_t dif) {
    if (dif < 0) {
        dif = 0;
    }
    // Hours stay 64-bit: the largest inputs have more hours than a 32-bit integer holds.
    const std::int64_t hours = dif / kMillisecondsPerHour;
    // For 3,723,000 ms, hours is 1 and s is 3723 - 3600 = 123, giving minute 2 and second 3:
    // "1:02:03".
    const std::int64_t s = dif / 1000 - hours * 3600; // seconds within the hour
    std::string text = std::to_string(hours);
    text += ':';
    // s lies between 0 and 3599, and below 600 the minutes have a single digit and need the
    // padding zero.
    if (s < 600) {
        text += '0';
    }
    text += std::to_string(s / 60);
    text += ':';
    if (s % 60 <= 9) {
        text += '0';
    }
    text += std::to_string(s % 60);
    return text;
}

std::string Tools::ConversionTimeStamp(std::int64_t dif) {
    return FormatTime(dif).format("yyyy/MM/dd HH:mm:ss");
}

std::int64_t Tools::LocalNow() {
    return (lk::text::DateTime::utcNow() - epoch()).wholeMilliseconds();
}

} // namespace lumenkite
