/*
 * Converts between a tick count (100 ns steps since 0001-01-01), calendar fields, Unix
 * milliseconds and patterned text. The calendar work rests on civilFromDays and daysFromCivil,
 * which count days from 1970-01-01, so EpochDays is subtracted before the one and added after the
 * other. Ticks are the only stored time, and each field is computed from them on request. The add
 * methods lead to addTicks, which checks the range and keeps the kind.
 */
#include "engine/text/DateTime.h"

#include <chrono>

#include <fmt/format.h>

namespace lk::text {

namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t EpochDays = DateTime::UnixEpochTicks / DateTime::TicksPerDay;

struct Civil {
    int year, month, day;
};

// Proleptic Gregorian calendar from days since 1970-01-01 (H. Hinnant's algorithm).
Civil civilFromDays(std::int64_t z) {
    // Moves day 0 to 0000-03-01. With years starting in March, the leap day is the last day of a
    // year and does not disturb the month arithmetic.
    z += 719468;
    // An era is 400 years, or 146097 days, after which the calendar repeats. Division truncates
    // toward zero, so negative days are shifted first to round down.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 = 145999 gives year 399 and not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months counted from March as 0; five months from March on have 153 days. Day 31 of the year
    // gives (155 + 2) / 153 = 1, April, and the next line gives day 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the year that began the March before, so they get one year
    // more.
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Inverse of civilFromDays. It does not check its input, so the date must exist; 1970-01-01 gives
// 0.
std::int64_t daysFromCivil(int year, int month, int day) {
    const std::int64_t y = year - (month <= 2);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned mp = static_cast<unsigned>(month > 2 ? month - 3 : month + 9);
    const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(day) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

Error outOfRange(std::string_view what) {
    return makeError(std::string(what) + " is outside 0001-01-01 .. 9999-12-31");
}

constexpr std::string_view MonthNames[] = {"January", "February", "March",     "April",
                                           "May",     "June",     "July",      "August",
                                           "September", "October", "November", "December"};
constexpr std::string_view DayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};

} // namespace

bool DateTime::isLeapYear(int year) {
    // 2000 is a leap year, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Guards the table below against an index outside it.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

Result<DateTime> DateTime::fromTicks(std::int64_t ticks, DateTimeKind kind) {
    if (ticks < 0 || ticks > MaxTicks)
        return outOfRange(fmt::format("tick count {}", ticks));
    return DateTime(ticks, kind);
}

Result<DateTime> DateTime::create(int year, int month, int day, int hour, int minute, int second,
                                  int millisecond, DateTimeKind kind) {
    // The order matters: daysInMonth needs a valid month, and the ticks are computed only from
    // fields that passed.
    if (year < 1 || year > 9999)
        return makeError(fmt::format("year {} is outside 1..9999", year));
    if (month < 1 || month > 12)
        return makeError(fmt::format("month {} is outside 1..12", month));
    if (day < 1 || day > daysInMonth(year, month))
        return makeError(fmt::format("day {} does not exist in {:04}-{:02}", day, year, month));
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return makeError(fmt::format("time {}:{}:{} is not a time of day", hour, minute, second));
    if (millisecond < 0 || millisecond > 999)
        return makeError(fmt::format("millisecond {} is outside 0..999", millisecond));
    const std::int64_t days = daysFromCivil(year, month, day) + EpochDays;
    // The LL constants make the sum 64-bit before scaling, since the ticks of one day do not fit
    // in 32 bits.
    const std::int64_t ticks = days * TicksPerDay + (hour * 3600LL + minute * 60LL + second) * TicksPerSecond +
                               millisecond * TicksPerMillisecond;
    return DateTime(ticks, kind);
}

DateTime DateTime::utcNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // The clock's own unit differs between platforms, so it is converted to ticks here; anything
    // finer is cut off.
    const auto hundredNs = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(since);
    return DateTime(UnixEpochTicks + hundredNs.count(), DateTimeKind::Utc);
}

Result<DateTime> DateTime::fromUnixMilliseconds(std::int64_t ms) {
    Result<DateTime> epoch = DateTime(UnixEpochTicks, DateTimeKind::Utc);
    // The epoch itself is in range, so only the addition can fail. The result keeps the epoch's
    // Utc kind.
    return epoch->addMilliseconds(ms);
}

std::int64_t DateTime::toUnixMilliseconds() const {
    const std::int64_t delta = ticks_ - UnixEpochTicks;
    // Rounds down on both sides of 1970: one tick before the epoch is -1 ms, where plain division
    // would give 0.
    return delta >= 0 ? delta / TicksPerMillisecond
                      : -((-delta + TicksPerMillisecond - 1) / TicksPerMillisecond);
}

Result<DateTime> DateTime::addTicks(std::int64_t delta) const {
    // ticks_ is within 0..MaxTicks, so the comparisons below cannot overflow.
    if ((delta > 0 && delta > MaxTicks - ticks_) || (delta < 0 && delta < -ticks_))
        return outOfRange(fmt::format("{} plus {} ticks", format("yyyy-MM-dd HH:mm:ss"), delta));
    return DateTime(ticks_ + delta, kind_);
}

namespace {
Result<DateTime> addScaled(const DateTime& base, std::int64_t amount, std::int64_t unit,
                           std::string_view unitName) {
    // Keeps amount * unit from overflowing. It bounds only the size of the step; addTicks then
    // checks the resulting time.
    if (amount > DateTime::MaxTicks / unit || amount < -DateTime::MaxTicks / unit)
        return makeError(fmt::format("adding {} {} is outside 0001-01-01 .. 9999-12-31", amount,
                                     unitName));
    return base.addTicks(amount * unit);
}
} // namespace

Result<DateTime> DateTime::addMilliseconds(std::int64_t ms) const {
    return addScaled(*this, ms, TicksPerMillisecond, "milliseconds");
}
Result<DateTime> DateTime::addSeconds(std::int64_t seconds) const {
    return addScaled(*this, seconds, TicksPerSecond, "seconds");
}
Result<DateTime> DateTime::addDays(std::int64_t days) const {
    return addScaled(*this, days, TicksPerDay, "days");
}

// Ticks are not negative, so the division rounds down to the whole day. Each call repeats the
// calendar conversion, which is why format converts once and keeps the result.
int DateTime::year() const { return civilFromDays(ticks_ / TicksPerDay - EpochDays).year; }
int DateTime::month() const { return civilFromDays(ticks_ / TicksPerDay - EpochDays).month; }
int DateTime::day() const { return civilFromDays(ticks_ / TicksPerDay - EpochDays).day; }
int DateTime::hour() const { return static_cast<int>(ticks_ / (3600 * TicksPerSecond) % 24); }
int DateTime::minute() const { return static_cast<int>(ticks_ / (60 * TicksPerSecond) % 60); }
int DateTime::second() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
int DateTime::millisecond() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }

DayOfWeek DateTime::dayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<DayOfWeek>((ticks_ / TicksPerDay + 1) % 7);
}

int DateTime::dayOfYear() const {
    const std::int64_t days = ticks_ / TicksPerDay - EpochDays;
    // Distance from 1 January of the same year, counted from 1: 1 February is day 32.
    return static_cast<int>(days - daysFromCivil(civilFromDays(days).year, 1, 1)) + 1;
}

// Reads the pattern in runs of one repeated character, whose length selects the form. Nothing
// fails: characters without a meaning are copied.
std::string DateTime::format(std::string_view pattern) const {
    const Civil date = civilFromDays(ticks_ / TicksPerDay - EpochDays);
    const int h = hour();
    const std::int64_t fraction = ticks_ % TicksPerSecond; // 7 digits
    std::string out;
    const auto number = [&](std::int64_t value, int width) {
        // The width is a minimum, so longer numbers are not cut.
        out += fmt::format("{:0{}}", value, width);
    };
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        const int count = static_cast<int>(run);
        switch (c) {
        case 'y':
            // For 2005, "y" gives 5 and "yy" gives 05; from three letters on the full year is
            // padded to the run length.
            if (count <= 2)
                number(date.year % 100, count);
            else
                number(date.year, count);
            break;
        case 'M':
            if (count <= 2)
                number(date.month, count);
            else
                out += count == 3 ? MonthNames[date.month - 1].substr(0, 3) : MonthNames[date.month - 1];
            break;
        case 'd':
            if (count <= 2) {
                number(date.day, count);
            } else {
                const std::string_view name = DayNames[static_cast<int>(dayOfWeek())];
                out += count == 3 ? name.substr(0, 3) : name;
            }
            break;
        case 'H':
            number(h, count >= 2 ? 2 : 1);
            break;
        case 'h':
            // Midnight and noon both show as 12, and 13 shows as 1.
            number(h % 12 == 0 ? 12 : h % 12, count >= 2 ? 2 : 1);
            break;
        case 'm':
            number(minute(), count >= 2 ? 2 : 1);
            break;
        case 's':
            number(second(), count >= 2 ? 2 : 1);
            break;
        case 'f':
        case 'F': {
            // Digits are cut, not rounded. 'F' also drops trailing zeros and can print nothing,
            // but a '.' before it in the pattern stays.
            const int digits = count > 7 ? 7 : count;
            std::string text = fmt::format("{:07}", fraction).substr(0, static_cast<std::size_t>(digits));
            if (c == 'F')
                while (!text.empty() && text.back() == '0')
                    text.pop_back();
            out += text;
            break;
        }
        case 't':
            out += h < 12 ? (count == 1 ? "A" : "AM") : (count == 1 ? "P" : "PM");
            break;
        case '\'':
        case '"': {
            const std::size_t close = pattern.find(c, i + 1);
            // Without a closing quote the rest of the pattern is literal text.
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            out += pattern.substr(i + 1, end - i - 1);
            // Continues past the closing quote and skips the step by run at the end of the loop,
            // which would land inside the quoted text.
            i = close == std::string_view::npos ? pattern.size() : close + 1;
            continue;
        }
        case '\\':
            if (i + 1 < pattern.size())
                out.push_back(pattern[i + 1]);
            // Passes the backslash and one character, whatever the run length. At the end of the
            // pattern i goes beyond the size, which ends the loop.
            i += 2;
            continue;
        default:
            out.append(run, c);
            break;
        }
        i += run;
    }
    return out;
}

} // namespace lk::text
