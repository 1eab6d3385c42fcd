/*
 * Pins down how table bytes are decoded, through a ProbeBean set over hand-written bytes. A read
 * takes its value at the cursor and moves the cursor past it, so the tests check the position as
 * well as the value: a wrong step would spoil what is read next. Bad or short data must raise
 * TableReadError, except text that is not UTF-8, which is logged and read as empty. The last test
 * chains two whole records, the offset returned by the first being the start of the second.
 */
#include "engine/log/Log.h"
#include "support/TableBytes.h"
#include "tables/AI_skillList.h"
#include "tables/TableReadError.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace lumenkite::test {
namespace {

using TableTool::TableReadError;

// A boolean takes two bytes and is true only when both together make 1. The pairs 01 01 and 80 01
// end in 1 but are false, so testing the low byte alone would not do. The cursor moves by two
// whatever the result.
TEST(LocalBeanTest, BooleanIsTrueOnlyForExactlyOne) {
    struct Case {
        int high, low;
        bool expected;
    };
    for (const Case& c : std::vector<Case>{{0x00, 0x01, true},
                                           {0x00, 0x00, false},
                                           {0x00, 0x02, false},
                                           {0xFF, 0xFF, false},
                                           {0x01, 0x00, false},
                                           {0x01, 0x01, false},
                                           {0x80, 0x01, false}}) {
        ProbeBean bean(bytesOf({c.high, c.low}));
        EXPECT_EQ(bean.readBool(), c.expected) << c.high << " " << c.low;
        EXPECT_EQ(bean.cursor(), 2);
    }
}

TEST(LocalBeanTest, NumbersAreBigEndianTwosComplementAndIeee) {
    // The short 0xFFFE is 65534 - 65536 = -2, and the int 0x80000001 is -2147483648 + 1. The last
    // row is a three-float vector whose middle value, 0x7F800000, is positive infinity.
    ProbeBean bean(
        bytesOf({0xFF, 0xFE,                                     // short -2
                 0x80, 0x00, 0x00, 0x01,                         // int
                 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, // long
                 0x3F, 0xC0, 0x00, 0x00,                         // float 1.5
                 0xC0, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18, // double -pi
                 0x3F, 0x80, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, // (1, -2)
                 0x00, 0x00, 0x00, 0x00, 0x7F, 0x80, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00}));
    EXPECT_EQ(bean.readShort(), -2);
    EXPECT_EQ(bean.readInt(), -2147483647);
    EXPECT_EQ(bean.readLong(), 0x0102030405060708);
    EXPECT_EQ(bean.readFloat(), 1.5f);
    EXPECT_EQ(bean.readDouble(), -3.141592653589793);
    EXPECT_EQ(bean.readVector2(), lk::Vec2(1.0f, -2.0f));
    const lk::Vec3 v = bean.readVector3();
    EXPECT_EQ(v.x, 0.0f);
    // Infinity is passed through as stored, not treated as bad data.
    EXPECT_TRUE(std::isinf(v.y));
    EXPECT_EQ(v.z, 3.0f);
    EXPECT_EQ(bean.cursor(), 2 + 4 + 8 + 4 + 8 + 8 + 12);
}

// The count is signed, so eight 0xFF bytes mean -1, one millisecond before the epoch.
TEST(LocalBeanTest, DatesCountMillisecondsFromTheEpochWithoutTimeZone) {
    struct Case {
        std::string bytes;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{
             {bytesOf({0, 0, 0, 0, 0, 0, 0, 0}), "1970-01-01 00:00:00.000"},
             {bytesOf({0, 0, 0, 0, 0x05, 0x26, 0x5C, 0x00}), "1970-01-02 00:00:00.000"}, // 86400000
             {bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
              "1969-12-31 23:59:59.999"}}) {
        ProbeBean bean(c.bytes);
        EXPECT_EQ(bean.readDate().format("yyyy-MM-dd HH:mm:ss.fff"), c.expected);
    }
    // Far outside the calendar (and beyond 64-bit ticks): refused, not wrapped around.
    ProbeBean huge(bytesOf({0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_THROW(huge.readDate(), TableReadError);
    // This count is far smaller than the one above, yet it still lies some 8,900 years after 1970
    // and must be refused too.
    ProbeBean beyond(bytesOf({0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_THROW(beyond.readDate(), TableReadError);
}

TEST(LocalBeanTest, StringPrefixCountsItselfAndTwoIsEmpty) {
    // The prefix 5 stands for its own two bytes and three of text. It counts bytes, not
    // characters: the last string is a single character of three bytes. The cursor ends at 2 + 5 +
    // 5 = 12.
    ProbeBean bean(bytesOf({0x00, 0x02, 0x00, 0x05, 'a', 'b', 'c', 0x00, 0x05, 0xE4, 0xB8, 0xAD}));
    EXPECT_EQ(bean.readLocalString(), "");
    EXPECT_EQ(bean.cursor(), 2);
    EXPECT_EQ(bean.readCommonString(), "abc");
    EXPECT_EQ(bean.readLocalString(), "\xE4\xB8\xAD");
    EXPECT_EQ(bean.cursor(), 12);
}

TEST(LocalBeanTest, InvalidUtf8IsLoggedAndReadsEmptyWithTheCursorPastIt) {
    // The capture has to exist before the read whose log line it is to hold.
    lk::log::Capture capture;
    // The prefix 4 leaves two bytes of text, C0 AF, an overlong form that UTF-8 forbids. The four
    // bytes after them are there to show that the next read starts in the right place.
    ProbeBean bean(bytesOf({0x00, 0x04, 0xC0, 0xAF, 0x00, 0x01, 0x00, 0x07}));
    EXPECT_EQ(bean.readLocalString(), "");
    EXPECT_EQ(bean.cursor(), 4);
    EXPECT_EQ(bean.readInt(), 0x00010007); // what follows is read from the right place
    ASSERT_EQ(capture.size(), 1u) << capture.dump();
    EXPECT_TRUE(capture.entries()[0].message.starts_with("get string ecode error "))
        << capture.dump();
    // Bad text is logged at Info level and does not stop the read, unlike a bad length.
    EXPECT_TRUE(capture.contains(lk::log::Level::Info, "overlong")) << capture.dump();
}

TEST(LocalBeanTest, ArraysCarryAnElementCount) {
    // Each array starts with a two-byte element count, and the elements follow in their usual
    // form, so a string element keeps its own prefix. An empty array is the count alone.
    ProbeBean bean(bytesOf({0x00, 0x00,                         // no shorts
                            0x00, 0x02, 0x00, 0x01, 0x00, 0x02, // bools true, false
                            0x00, 0x01, 0x00, 0x00, 0x00, 0x2A, // ints [42]
                            0x00, 0x02, 0x00, 0x02, 0x00, 0x03, 'x', 0x00}));
    EXPECT_TRUE(bean.readArrayshort().empty());
    EXPECT_EQ(bean.cursor(), 2);
    EXPECT_EQ(bean.readArraybool(), (std::vector<bool>{true, false}));
    EXPECT_EQ(bean.readArrayint(), (std::vector<std::int32_t>{42}));
    EXPECT_EQ(bean.readArraystring(), (std::vector<std::string>{"", "x"}));
    // The arrays take 2 + 6 + 6 + 7 = 21 bytes; the last of the 22 bytes given belongs to none of
    // them and stays unread.
    EXPECT_EQ(bean.cursor(), 21);
}

// Every bad or short input fails with a TableReadError, never reads outside the bytes (the
// sanitizer build checks that) and never leaves the cursor beyond the data.
TEST(LocalBeanTest, BadAndShortDataFailsInsteadOfReadingPastTheEnd) {
    struct Case {
        const char* what;
        std::string bytes;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*read)(ProbeBean&);
    };
    // The prefixes 0 and 1 are bad because a prefix counts its own two bytes, and 0x8000 is
    // negative as a signed short. The count 0x7FFF asks for 32767 longs, 262136 bytes, where only
    // four follow.
    const std::vector<Case> cases = {
        {"short of one byte", bytesOf({0x01}), [](ProbeBean& b) { b.readShort(); }},
        {"int of three bytes", bytesOf({0, 0, 1}), [](ProbeBean& b) { b.readInt(); }},
        {"long of seven bytes", bytesOf({0, 0, 0, 0, 0, 0, 1}), [](ProbeBean& b) { b.readLong(); }},
        {"vector of one float", bytesOf({0, 0, 0, 0}), [](ProbeBean& b) { b.readVector2(); }},
        {"string prefix 1", bytesOf({0x00, 0x01, 'a'}), [](ProbeBean& b) { b.readLocalString(); }},
        {"string prefix 0", bytesOf({0x00, 0x00}), [](ProbeBean& b) { b.readLocalString(); }},
        {"negative string prefix", bytesOf({0x80, 0x00}),
         [](ProbeBean& b) { b.readLocalString(); }},
        {"string longer than the data", bytesOf({0x00, 0x10, 'a', 'b'}),
         [](ProbeBean& b) { b.readLocalString(); }},
        {"negative array count", bytesOf({0xFF, 0xFF}), [](ProbeBean& b) { b.readArrayint(); }},
        {"array count beyond the data", bytesOf({0x7F, 0xFF, 0, 0, 0, 1}),
         [](ProbeBean& b) { b.readArraylong(); }},
        {"string array cut short", bytesOf({0x00, 0x02, 0x00, 0x02}),
         [](ProbeBean& b) { b.readArraystring(); }},
        {"float array cut short", bytesOf({0x00, 0x01, 0x3F}),
         [](ProbeBean& b) { b.readArrayfloat(); }},
        {"double array of negative count", bytesOf({0x80, 0x01}),
         [](ProbeBean& b) { b.readArraydouble(); }},
        {"no bytes at all", "", [](ProbeBean& b) { b.readBool(); }},
    };
    for (const Case& c : cases) {
        ProbeBean bean(c.bytes);
        EXPECT_THROW(c.read(bean), TableReadError) << c.what;
        // A failed read may have moved the cursor, past a count for example, so only the upper
        // bound is checked.
        EXPECT_LE(bean.cursor(), static_cast<std::int32_t>(c.bytes.size())) << c.what;
    }
}

TEST(LocalBeanTest, ReadBytesCopiesAtTheCursorAndNothingForNonPositiveLengths) {
    ProbeBean bean(bytesOf({1, 2, 3, 4}));
    // The fill value 9 shows which bytes a read left alone.
    std::uint8_t buffer[4] = {9, 9, 9, 9};
    bean.readBytes(buffer, 0);
    // A zero or negative length is no error: nothing is copied and the cursor stays.
    bean.readBytes(buffer, -3);
    EXPECT_EQ(bean.cursor(), 0);
    bean.readBytes(buffer, 3);
    EXPECT_EQ(bean.cursor(), 3);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[2], 3);
    EXPECT_EQ(buffer[3], 9);
    EXPECT_THROW(bean.readBytes(buffer, 2), TableReadError); // one byte left
    ProbeBean two(bytesOf({1, 2}));
    // Here the data would suffice but the span holds one byte and two are asked for. The read is
    // refused before the cursor moves.
    EXPECT_THROW(two.readBytes(std::span<std::uint8_t>(buffer, 1), 2), TableReadError);
    EXPECT_EQ(two.cursor(), 0);
}

// The length prefix is kept as stored; the next record starts where this one's fields end.
TEST(LocalBeanTest, RecordLengthIsKeptButNeverUsedToAdvance) {
    // Neither stored length fits its record: 0x7F00 would lead far past these 17 bytes, and 1 is
    // less than the length field itself.
    auto raws = std::make_shared<const std::string>(
        bytesOf({0x7F, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x03, 'h', // length 0x7F00
                 0x00, 0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x02}));   // length 1
    TableTool::AI_skillList first;
    TableTool::AI_skillList second;
    const std::int32_t next = first.readFromBytes(raws, 0);
    // The fields take 2 length + 4 id + 3 for "h" = 9 bytes, and the second record 2 + 4 + 2 = 8
    // more, which gives 17.
    EXPECT_EQ(next, 9);
    EXPECT_EQ(second.readFromBytes(raws, next), 17);
    EXPECT_EQ(first.getLength(), 0x7F00);
    EXPECT_EQ(second.getLength(), 1);
    EXPECT_EQ(first.Id, 7);
    EXPECT_EQ(first.Notes, "h");
    EXPECT_EQ(second.Id, 8);
    EXPECT_EQ(second.Notes, "");
    EXPECT_EQ(raws.use_count(), 1) << "a record keeps no hold on its file's bytes";
}

} // namespace
} // namespace lumenkite::test
