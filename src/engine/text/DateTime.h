#pragma once
// Dates and times as ticks: 100-nanosecond intervals since 0001-01-01 00:00:00, years 1 to 9999,
// no time zone (a kind of Utc or Unspecified is carried along, as a label only). Arithmetic that
// would leave the range gives an error result; nothing overflows.
//
// format(pattern) understands these pattern letters (counts as shown; anything else, and text
// inside '...' or "..." or after '\', is printed as it is):
//   yyyy year (4 digits; yyy and longer pad to that count), yy year % 100 (2 digits), y (1-2)
//   MM / M month, MMM "Jan", MMMM "January";  dd / d day, ddd "Mon", dddd "Monday"
//   HH / H hour 0-23;  hh / h hour 1-12;  mm / m minute;  ss / s second
//   f..fffffff fraction of the second (1 to 7 digits); F..FFFFFFF the same without trailing
//   zeros (nothing when zero);  tt "AM"/"PM", t "A"/"P"
// Names are the invariant English ones. ':' and '/' print as themselves.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/Result.h"

namespace lk::text {

class TimeSpan {
public:
    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    static constexpr TimeSpan fromMilliseconds(std::int64_t ms) { return TimeSpan(ms * 10000); }

    constexpr std::int64_t ticks() const { return ticks_; }
    constexpr double totalMilliseconds() const { return static_cast<double>(ticks_) / 1e4; }
    constexpr double totalSeconds() const { return static_cast<double>(ticks_) / 1e7; }
    constexpr std::int64_t wholeMilliseconds() const { return ticks_ / 10000; }

    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified, Utc };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10000;
    static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerDay = 86400 * TicksPerSecond;
    static constexpr std::int64_t UnixEpochTicks = 621355968000000000; // 1970-01-01 00:00:00
    static constexpr std::int64_t MaxTicks = 3155378975999999999;     // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default; // 0001-01-01 00:00:00

    static Result<DateTime> fromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    static Result<DateTime> create(int year, int month, int day, int hour = 0, int minute = 0,
                                   int second = 0, int millisecond = 0,
                                   DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime utcNow();
    static Result<DateTime> fromUnixMilliseconds(std::int64_t ms); // kind Utc
    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month); // 0 for a month outside 1..12

    std::int64_t ticks() const { return ticks_; }
    DateTimeKind kind() const { return kind_; }
    std::int64_t toUnixMilliseconds() const; // rounds towards the past

    Result<DateTime> addTicks(std::int64_t ticks) const;
    Result<DateTime> addMilliseconds(std::int64_t ms) const;
    Result<DateTime> addSeconds(std::int64_t seconds) const;
    Result<DateTime> addDays(std::int64_t days) const;
    Result<DateTime> add(TimeSpan span) const { return addTicks(span.ticks()); }
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }

    // Comparison looks at the ticks only, not the kind.
    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    DayOfWeek dayOfWeek() const;
    int dayOfYear() const;

    std::string format(std::string_view pattern) const;

private:
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

} // namespace lk::text
