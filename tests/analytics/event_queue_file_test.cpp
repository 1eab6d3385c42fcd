/*
 * Checks the text form of the event queue: a header line, then one JSON object per line for each
 * event. The header decides about the file as a whole, and parsing fails without the right one. A
 * bad event line costs just that line, which is counted and described while reading goes on. The
 * tests build their input by hand from kHeader and line(), so they pin the format independently of
 * the writer.
 */
#include "analytics/sdk/EventQueueFile.h"

#include <gtest/gtest.h>
#include <limits>

namespace lumenkite::sdk {
namespace {

// Spelled out here so that a change to the written header or its version number makes a test fail.
constexpr const char* kHeader = "{\"lumenkite_analytics_queue\":1}\n";

// Builds a valid event line, newline included. It has no user_id, which is optional. The name is
// inserted without escaping, so it must not contain quotes, backslashes or control characters.
std::string line(std::uint64_t seq, const std::string& name = "e") {
    return "{\"seq\":" + std::to_string(seq) + ",\"id\":\"x" + std::to_string(seq) +
           "\",\"kind\":\"track\",\"name\":\"" + name + "\",\"time\":5,\"properties\":{}}\n";
}

TEST(QueueFile, EveryPropertyTypeRoundTrips) {
    QueuedEvent e;
    // The first seq need not be 1, and the negative time below must survive too.
    e.seq = 4;
    e.id = "0123456789abcdef0123456789abcdef";
    e.kind = EventKind::Auto;
    e.name = "level_win";
    e.time = -1;
    e.userId = "player 1";
    // The values are chosen to expose lossy conversions. The 64-bit limits would lose digits if
    // they passed through a double, and a third needs enough decimals to read back as the same
    // double. The line break in the text must be escaped, or the event would be split over two
    // lines.
    e.properties = {{"yes", true},
                    {"no", false},
                    {"big", std::numeric_limits<std::int64_t>::max()},
                    {"small", std::numeric_limits<std::int64_t>::min()},
                    {"third", 1.0 / 3.0},
                    {"text", std::string("Größe \"quoted\"\n")},
                    {"empty", std::string()}};
    const auto parsed = parseQueueFile(writeQueueFile({e}));
    ASSERT_TRUE(parsed) << parsed.error();
    ASSERT_EQ(parsed->events.size(), 1u);
    EXPECT_EQ(parsed->events[0], e);
    EXPECT_EQ(parsed->skippedLines, 0u);
}

TEST(QueueFile, AnEmptyQueueIsTheHeaderAlone) {
    EXPECT_EQ(writeQueueFile({}), kHeader);
    // A header without events is a valid empty queue, unlike the empty text in the next test,
    // which is an error.
    const auto parsed = parseQueueFile(kHeader);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->events.empty());
}

TEST(QueueFile, FilesWithoutTheRightHeaderAreRefused) {
    // The version must be the number 1: both another number and the text "1" are refused.
    for (const char* text : {"", "\n", "{}\n", "[1]\n", "{\"lumenkite_analytics_queue\":2}\n",
                             "{\"lumenkite_analytics_queue\":\"1\"}\n", "garbage"}) {
        EXPECT_FALSE(parseQueueFile(text)) << "input: " << text;
    }
}

// One faulty event line: what labels a failed check, text is the line without its newline, and
// reason is a piece of the message that must be reported.
struct BadLine {
    const char* what;
    std::string text;
    const char* reason;
};

TEST(QueueFile, BadEventLinesAreSkippedWithTheReasonOfTheFirst) {
    // Each event object breaks a single rule. Those with seq 3 continue correctly after the lines
    // numbered 1 and 2, so the sequence is not what gets them rejected. The huge time is 2^64 - 1,
    // which does not fit a signed 64-bit number. The last case repeats seq 1 after 2.
    const BadLine cases[] = {
        {"not JSON", "{\"seq\":", "not valid JSON"},
        {"not an object", "[1,2]", "not a JSON object"},
        {"no seq", R"({"id":"a","kind":"track","name":"n","time":1,"properties":{}})", "'seq'"},
        {"negative seq",
         R"({"seq":-3,"id":"a","kind":"track","name":"n","time":1,"properties":{}})", "'seq'"},
        {"empty id", R"({"seq":3,"id":"","kind":"track","name":"n","time":1,"properties":{}})",
         "'id'"},
        {"unknown kind", R"({"seq":3,"id":"a","kind":"crash","name":"n","time":1,"properties":{}})",
         "'kind'"},
        {"empty name", R"({"seq":3,"id":"a","kind":"track","name":"","time":1,"properties":{}})",
         "'name'"},
        {"fractional time",
         R"({"seq":3,"id":"a","kind":"track","name":"n","time":1.5,"properties":{}})", "'time'"},
        {"huge time",
         R"({"seq":3,"id":"a","kind":"track","name":"n","time":18446744073709551615,"properties":{}})",
         "'time'"},
        {"user not text",
         R"({"seq":3,"id":"a","kind":"track","name":"n","time":1,"user_id":7,"properties":{}})",
         "'user_id'"},
        {"no properties", R"({"seq":3,"id":"a","kind":"track","name":"n","time":1})",
         "'properties'"},
        {"null property",
         R"({"seq":3,"id":"a","kind":"track","name":"n","time":1,"properties":{"p":null}})",
         "property 'p'"},
        {"seq going back", line(1).substr(0, line(1).size() - 1), "does not increase"},
    };
    for (const BadLine& c : cases) {
        const std::string text = std::string(kHeader) + line(1, "before") + line(2, "before2") +
                                 c.text + "\n" + line(9, "after");
        const auto parsed = parseQueueFile(text);
        ASSERT_TRUE(parsed) << c.what;
        EXPECT_EQ(parsed->skippedLines, 1u) << c.what;
        EXPECT_NE(parsed->firstProblem.find("line 4"), std::string::npos)
            << c.what << ": " << parsed->firstProblem;
        EXPECT_NE(parsed->firstProblem.find(c.reason), std::string::npos)
            << c.what << ": " << parsed->firstProblem;
        ASSERT_EQ(parsed->events.size(), 3u) << c.what;
        EXPECT_EQ(parsed->events[2].name, "after") << c.what;
    }
}

TEST(QueueFile, BlankLinesAndWindowsLineEndsAreAccepted) {
    // The blank lines, one with a carriage return and one of spaces, are passed over without
    // counting as skipped.
    std::string text =
        std::string("{\"lumenkite_analytics_queue\":1}\r\n") + "\r\n" + line(1) + "   \n" + line(2);
    text.pop_back(); // no final line end
    const auto parsed = parseQueueFile(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->events.size(), 2u);
    EXPECT_EQ(parsed->skippedLines, 0u) << parsed->firstProblem;
}

TEST(QueueFile, AnUnsignedPropertyBeyondTheSignedRangeBecomesAFractionalNumber) {
    const std::string text =
        std::string(kHeader) +
        R"({"seq":1,"id":"a","kind":"track","name":"n","time":1,"properties":{"p":18446744073709551615}})";
    const auto parsed = parseQueueFile(text);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->events.size(), 1u);
    const PropertyValue& p = parsed->events[0].properties.at("p");
    // The same number is refused as an event time but accepted as a property, at the price of
    // precision: a double cannot hold 2^64 - 1 and rounds it to 2^64, as the literal below does.
    ASSERT_TRUE(std::holds_alternative<double>(p));
    EXPECT_DOUBLE_EQ(std::get<double>(p), 18446744073709551615.0);
}

} // namespace
} // namespace lumenkite::sdk
