// Time helpers of Tools, the level folder rule and the silent Debuger.

#include "core/CommonTools.h"
#include "core/Debuger.h"
#include "core/Tools.h"
#include "engine/log/Log.h"

#include <chrono>
#include <climits>
#include <gtest/gtest.h>
#include <stdexcept>

namespace lumenkite {
namespace {

TEST(ToolsTime, FormaRemaintTime) {
    struct Case {
        std::int64_t ms;
        const char* text;
    };
    // 3'723'000 ms is 3723 seconds, which is 1 hour, 2 minutes and 3 seconds. Started seconds are
    // cut off, not rounded, so 59'999 gives 59. Hours are neither padded nor carried into days,
    // hence 25:00:00.
    const Case cases[] = {
        {3'723'000, "1:02:03"},
        {59'999, "0:00:59"},
        {90'000'000, "25:00:00"},
        {0, "0:00:00"},
        {600'000, "0:10:00"},
        {599'999, "0:09:59"},
        {3'599'999, "0:59:59"},
        {-61'000, "0:00:00"}, // a time already past reads as none left
        {INT64_MAX, "2562047788015:12:55"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tools::FormaRemaintTime(c.ms), c.text) << c.ms;
    }
}

TEST(ToolsTime, ConversionTimeStampPrintsTheEpochTimeAsUtc) {
    struct Case {
        std::int64_t ms;
        const char* text;
    };
    // The 999 milliseconds in the second row are dropped, and a negative value counts back from
    // 1970.
    const Case cases[] = {
        {0, "1970/01/01 00:00:00"},
        {1'700'000'000'999, "2023/11/14 22:13:20"},
        {-1'000, "1969/12/31 23:59:59"},
        {951'782'400'000, "2000/02/29 00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tools::ConversionTimeStamp(c.ms), c.text) << c.ms;
    }
}

TEST(ToolsTime, FormatTimeAddsMillisecondsToTheEpoch) {
    // One day is 86'400'000 ms, so this is 2 January plus 123 ms.
    const lk::text::DateTime t = Tools::FormatTime(86'400'123);
    EXPECT_EQ(t.year(), 1970);
    EXPECT_EQ(t.day(), 2);
    EXPECT_EQ(t.millisecond(), 123);
    EXPECT_EQ(t.kind(), lk::text::DateTimeKind::Unspecified);
    // A date beyond the representable range must throw rather than wrap round to a wrong one.
    EXPECT_THROW(Tools::FormatTime(INT64_MAX), std::out_of_range);
    EXPECT_THROW(Tools::ConversionTimeStamp(INT64_MIN), std::out_of_range);
}

TEST(ToolsTime, LocalNowIsTheSystemClockInMilliseconds) {
    using namespace std::chrono;
    // Reading the clock on both sides brackets the result. Equality is allowed because all three
    // readings may fall in one millisecond; the check assumes the clock is not set back meanwhile.
    const auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::int64_t now = Tools::LocalNow();
    const auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(CommonTools, LevelFolderGroupsLevelsBy200) {
    struct Case {
        int level;
        const char* folder;
    };
    // The folder is (level / 200 + 1) * 200 in whole numbers: 199 gives 200, while 200 already
    // gives 400. For INT_MAX the result exceeds the int range, so the product needs a wider type.
    const Case cases[] = {
        {1, "200/"},
        {199, "200/"},
        {200, "400/"},
        {0, "200/"},
        {399, "400/"},
        {401, "600/"},
        {INT_MAX, "2147483800/"}, // no overflow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommonTools::LevelFolder(c.level), c.folder) << c.level;
    }
}

TEST(Debuger, EveryOperationIsSilent) {
    lk::log::Capture capture;
    Debuger::Log("info");
    Debuger::LogFormat("{0} {1}", 1, "two");
    // The condition is false, so even a failed assertion must leave the log empty.
    Debuger::AssertFormat(false, "{0}", 3);
    Debuger::LogError("error");
    Debuger::LogErrorFormat("{0}", 4.5);
    Debuger::LogWarning("warning");
    EXPECT_EQ(capture.size(), 0u) << capture.dump();
}

} // namespace
} // namespace lumenkite
