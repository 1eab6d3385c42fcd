/*
 * Checks a calendar date and time stored as one count of ticks, 10000 to the millisecond, starting
 * at 0 on 1 January of year 1. Values are made from fields, ticks or Unix milliseconds, then read
 * back as fields, formatted text or differences. Creating and shifting return a result, which is
 * an error when the date does not exist or leaves the years 1 to 9999.
 */
#include "engine/text/DateTime.h"

#include <limits>

#include <gtest/gtest.h>

namespace lk::text {
namespace {

// Builds a date the test takes to be valid. If create refuses it, the failure is recorded and a
// default value returned, so the test goes on without reading an empty result.
DateTime make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    Result<DateTime> r = DateTime::create(y, mo, d, h, mi, s, ms);
    EXPECT_TRUE(r) << r.error();
    return r ? *r : DateTime();
}

TEST(DateTime, TickConstants) {
    EXPECT_EQ(make(1970, 1, 1).ticks(), 621355968000000000);
    EXPECT_EQ(DateTime::UnixEpochTicks, 621355968000000000);
    EXPECT_EQ(DateTime::TicksPerMillisecond, 10000);
    EXPECT_EQ(DateTime().ticks(), 0);
    // The last millisecond holds 10000 ticks and this is the first of them, hence 9999 below the
    // maximum.
    EXPECT_EQ(make(9999, 12, 31, 23, 59, 59, 999).ticks(), DateTime::MaxTicks - 9999);
    EXPECT_EQ(make(1970, 1, 1).toUnixMilliseconds(), 0);
}

TEST(DateTime, UnixMilliseconds) {
    const DateTime next = DateTime::fromUnixMilliseconds(86400000).value();
    EXPECT_EQ(next.year(), 1970);
    EXPECT_EQ(next.month(), 1);
    EXPECT_EQ(next.day(), 2);
    EXPECT_EQ(next.hour(), 0);
    EXPECT_EQ(next.kind(), DateTimeKind::Utc);
    EXPECT_EQ(next.format("yyyy/MM/dd HH:mm:ss"), "1970/01/02 00:00:00");
    EXPECT_EQ(next.toUnixMilliseconds(), 86400000);

    const DateTime t = DateTime::fromUnixMilliseconds(1709211909007).value();
    EXPECT_EQ(t.format("yyyy/MM/dd HH:mm:ss.fff"), "2024/02/29 13:05:09.007");
    EXPECT_EQ(make(1969, 12, 31, 23, 59, 59, 999).toUnixMilliseconds(), -1);
    // The lower limit: 62135596800000 ms * 10000 is exactly the tick count of the Unix epoch, so
    // this lands on tick 0 and one millisecond less is refused. The largest 64-bit input would
    // overflow when multiplied and has to be an error too.
    EXPECT_EQ(DateTime::fromUnixMilliseconds(-62135596800000).value().ticks(), 0);
    EXPECT_FALSE(DateTime::fromUnixMilliseconds(-62135596800001));
    EXPECT_FALSE(DateTime::fromUnixMilliseconds(std::numeric_limits<std::int64_t>::max()));
}

TEST(DateTime, Fields) {
    const DateTime t = make(2024, 2, 29, 13, 5, 9, 7);
    EXPECT_EQ(t.year(), 2024);
    EXPECT_EQ(t.month(), 2);
    EXPECT_EQ(t.day(), 29);
    EXPECT_EQ(t.hour(), 13);
    EXPECT_EQ(t.minute(), 5);
    EXPECT_EQ(t.second(), 9);
    EXPECT_EQ(t.millisecond(), 7);
    EXPECT_EQ(t.dayOfWeek(), DayOfWeek::Thursday);
    // 31 days of January plus 29.
    EXPECT_EQ(t.dayOfYear(), 60);
    EXPECT_EQ(make(1970, 1, 1).dayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(DateTime().dayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(make(2000, 12, 31).dayOfYear(), 366);
    const DateTime last = DateTime::fromTicks(DateTime::MaxTicks).value();
    EXPECT_EQ(last.format("yyyy-MM-dd HH:mm:ss.fffffff"), "9999-12-31 23:59:59.9999999");
}

// The 12-hour forms turn 13 into 1 and 0 into 12. Lower-case f cuts digits off without rounding,
// so 7 ms shows as .0 and .00, while F drops trailing zeros but leaves the point, as in "0.|".
// Quotes and the backslash protect letters: the pattern M\d prints the month and a plain d.
TEST(DateTime, Patterns) {
    const DateTime t = make(2024, 2, 29, 13, 5, 9, 7);
    EXPECT_EQ(t.format("yyyy/MM/dd HH:mm:ss"), "2024/02/29 13:05:09");
    EXPECT_EQ(t.format("yy M d H:m:s"), "24 2 29 13:5:9");
    EXPECT_EQ(t.format("hh:mm tt"), "01:05 PM");
    EXPECT_EQ(t.format("h t"), "1 P");
    EXPECT_EQ(make(2024, 1, 1, 0, 30).format("hh:mm tt"), "12:30 AM");
    EXPECT_EQ(t.format("ddd, dd MMM yyyy"), "Thu, 29 Feb 2024");
    EXPECT_EQ(t.format("dddd d MMMM"), "Thursday 29 February");
    EXPECT_EQ(t.format("'Day' d \"of\" M\\d"), "Day 29 of 2d");
    EXPECT_EQ(t.format("ss.f ss.ff ss.FFF"), "09.0 09.00 09.007");
    EXPECT_EQ(make(2024, 1, 1).format("s.FFF|"), "0.|");
    EXPECT_EQ(make(5, 3, 4).format("yyyy yyyyy y"), "0005 00005 5");
    EXPECT_EQ(t.format("年yyyy月MM日dd"), "年2024月02日29");
}

// Years divisible by 100 are leap years if 400 divides them too, so 2000 is one and 1900 is not.
TEST(DateTime, LeapYears) {
    EXPECT_TRUE(DateTime::isLeapYear(2000));
    EXPECT_TRUE(DateTime::isLeapYear(2024));
    EXPECT_FALSE(DateTime::isLeapYear(1900));
    EXPECT_FALSE(DateTime::isLeapYear(2023));
    EXPECT_TRUE(DateTime::create(2000, 2, 29));
    EXPECT_FALSE(DateTime::create(1900, 2, 29));
    EXPECT_FALSE(DateTime::create(2023, 2, 29));
    EXPECT_EQ(make(2024, 2, 28).addDays(1).value().format("MM-dd"), "02-29");
    EXPECT_EQ(make(2023, 2, 28).addDays(1).value().format("MM-dd"), "03-01");
    EXPECT_EQ(DateTime::daysInMonth(2024, 2), 29);
    // A month that does not exist gives 0 days and no error.
    EXPECT_EQ(DateTime::daysInMonth(2024, 13), 0);
}

TEST(DateTime, Validation) {
    EXPECT_FALSE(DateTime::create(0, 1, 1));
    EXPECT_FALSE(DateTime::create(10000, 1, 1));
    EXPECT_FALSE(DateTime::create(2024, 0, 1));
    EXPECT_FALSE(DateTime::create(2024, 4, 31));
    EXPECT_FALSE(DateTime::create(2024, 1, 1, 24));
    EXPECT_FALSE(DateTime::create(2024, 1, 1, 0, 60));
    EXPECT_FALSE(DateTime::create(2024, 1, 1, 0, 0, -1));
    EXPECT_FALSE(DateTime::create(2024, 1, 1, 0, 0, 0, 1000));
    // The day is checked against the length of its month, and the message names both.
    EXPECT_EQ(DateTime::create(2024, 4, 31).error(), "day 31 does not exist in 2024-04");
}

TEST(DateTime, ArithmeticAndRange) {
    const DateTime a = make(2024, 3, 1, 12);
    const DateTime b = a.addMilliseconds(1500).value();
    EXPECT_EQ((b - a).ticks(), 15000000);
    EXPECT_EQ((b - a).totalMilliseconds(), 1500.0);
    EXPECT_EQ((a - b).wholeMilliseconds(), -1500);
    EXPECT_LT(a, b);
    EXPECT_EQ(a.addTicks(1).value().ticks(), a.ticks() + 1);
    EXPECT_EQ(a.add(TimeSpan::fromMilliseconds(-500)).value().format("HH:mm:ss.fff"),
              "11:59:59.500");
    // 2024 is a leap year, so one day before 1 March is 29 February.
    EXPECT_EQ(a.addSeconds(-86400).value().format("yyyy-MM-dd"), "2024-02-29");

    EXPECT_FALSE(DateTime().addMilliseconds(-1));
    EXPECT_FALSE(DateTime().addTicks(-1));
    EXPECT_FALSE(make(9999, 12, 31, 23, 59, 59, 999).addMilliseconds(1));
    // Adding 9999 ticks reaches the maximum exactly, while the full millisecond above is one tick
    // too many.
    EXPECT_TRUE(make(9999, 12, 31, 23, 59, 59, 999).addTicks(9999));
    // Extreme amounts must be refused and not wrap round into a valid date, both in the sum and in
    // the conversion of milliseconds or days to ticks.
    EXPECT_FALSE(a.addTicks(std::numeric_limits<std::int64_t>::max()));
    EXPECT_FALSE(a.addTicks(std::numeric_limits<std::int64_t>::min()));
    EXPECT_FALSE(a.addMilliseconds(std::numeric_limits<std::int64_t>::max()));
    EXPECT_FALSE(a.addDays(std::numeric_limits<std::int64_t>::min()));
    EXPECT_FALSE(DateTime::fromTicks(-1));
    EXPECT_FALSE(DateTime::fromTicks(DateTime::MaxTicks + 1));
    // 400 days is more than the year has left.
    const Result<DateTime> late = make(9999, 1, 1).addDays(400);
    ASSERT_FALSE(late);
    EXPECT_NE(late.error().find("outside"), std::string::npos) << late.error();
}

TEST(DateTime, UtcNow) {
    // The real clock is read, so just the kind and a broad range of years can be checked.
    const DateTime now = DateTime::utcNow();
    EXPECT_EQ(now.kind(), DateTimeKind::Utc);
    EXPECT_GE(now.year(), 2024);
    EXPECT_LE(now.year(), 9999);
}

} // namespace
} // namespace lk::text
