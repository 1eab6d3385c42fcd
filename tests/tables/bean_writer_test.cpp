/*
 * Checks the encoding of table records against fixed bytes and against the reading side. Whole
 * tables go through encodeBeanTable, come back through readBeanList and are compared field by
 * field, while single values go through BeanWriter and are read with ProbeBean. The bytes carry no
 * type tags, so reads must follow the order of the writes. Input that does not fit the format must
 * raise TableWriteError, with a message that says where the bad value is.
 */
#include "support/TableBytes.h"
#include "tables/AI_level.h"
#include "tables/AI_skillList.h"
#include "tables/BeanList.h"
#include "tables/BeanWriter.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace lumenkite::test {
namespace {

using TableTool::AI_level;
using TableTool::AI_skillList;
using TableTool::encodeBeanTable;
using TableTool::TableWriteError;

AI_skillList skill(std::int32_t id, std::string notes) {
    AI_skillList s;
    s.Id = id;
    s.Notes = std::move(notes);
    return s;
}

// The records of a table as its model holds them: referring to their store.
template <class T>
struct ReadBack {
    // The beans refer to this store, so it is declared first and destroyed last. Holding it by
    // pointer keeps its address the same when a ReadBack is moved.
    std::unique_ptr<TableTool::BeanStore> store;
    std::vector<T> beans;
};

// T has to be named by the caller because it can't be deduced from the bytes. The bytes are copied
// into a shared string for the store, so a temporary may be passed.
template <class T>
ReadBack<T> readBack(const std::string& bytes) {
    ReadBack<T> read{
        std::make_unique<TableTool::BeanStore>(std::make_shared<const std::string>(bytes)), {}};
    TableTool::readBeanList(*read.store, read.beans);
    return read;
}

TEST(BeanWriterTest, WritesTheStoredFormatByteForByte) {
    const std::string table =
        encodeBeanTable(std::vector<AI_skillList>{skill(101, "Hi"), skill(-1, "")});
    // The record count takes four bytes, high byte first. A record's length includes its own two
    // bytes: 2 length + 4 id + 2 string prefix + 2 for "Hi" = 10. The string prefix counts itself
    // too, so "Hi" has 4 and the empty string 2.
    EXPECT_EQ(table, bytesOf({0x00, 0x00, 0x00, 0x02, // two records
                              0x00, 0x0A, 0x00, 0x00, 0x00, 0x65, 0x00, 0x04, 'H', 'i', // 10 bytes
                              0x00, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x02}));        // 8 bytes
}

TEST(BeanWriterTest, RecordLengthIsTheRecordsWholeSize) {
    AI_level level;
    level.Id = 3;
    level.Low = {"a", "bc"};
    level.T3 = {""};
    const std::string table = encodeBeanTable(std::vector<AI_level>{level, level});
    const std::vector<AI_level> read = readBack<AI_level>(table).beans; // copies of their own
    ASSERT_EQ(read.size(), 2u);
    // 2 length + 4 id + (2 + 3 + 4) low + 4 empty lists of 2 + (2 + 2) for T3.
    const int size = 2 + 4 + 9 + 4 * 2 + 4;
    // The sum is 27, so the table takes 4 + 2 * 27 = 58 bytes. In Low, "a" takes 2 + 1 bytes and
    // "bc" 2 + 2, after a two-byte element count.
    EXPECT_EQ(read[0].getLength(), size);
    EXPECT_EQ(table.size(), 4u + 2u * size);
}

TEST(BeanWriterTest, BothRecordTypesReadBackAsWritten) {
    AI_level level;
    level.Id = 2147483647;
    level.Low = {"101", "102"};
    level.Middle = {"\xE4\xB8\xAD\xE6\x96\x87"};
    level.High = {};
    // Three empty strings must stay distinct from an empty list such as High: the element count is
    // 3, and each element is a bare prefix.
    level.T1 = {"", "", ""};
    // Elements are delimited by their length, so a comma or bar inside the text must not split it.
    level.T2 = {"a,b|c"};
    // With its prefix this string counts 302, or 0x012E, so both bytes of the prefix are in use.
    level.T3 = {std::string(300, 'x')};
    AI_level empty;
    const ReadBack<AI_level> back = readBack<AI_level>(encodeBeanTable(std::vector{level, empty}));
    const std::vector<AI_level>& levels = back.beans;
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].Id, level.Id);
    EXPECT_EQ(levels[0].Low, level.Low);
    EXPECT_EQ(levels[0].Middle, level.Middle);
    EXPECT_EQ(levels[0].High, level.High);
    EXPECT_EQ(levels[0].T1, level.T1);
    EXPECT_EQ(levels[0].T2, level.T2);
    EXPECT_EQ(levels[0].T3, level.T3);
    EXPECT_EQ(levels[1].Id, 0);
    EXPECT_TRUE(levels[1].T3.empty());

    // The last note is the longest that fits a record's length field.
    const std::vector<AI_skillList> skills{skill(-2147483647 - 1, "note"), skill(5, ""),
                                           skill(5, std::string(32759, 'n'))};
    const std::vector<AI_skillList> read = readBack<AI_skillList>(encodeBeanTable(skills)).beans;
    // The longest record takes 2 length + 4 id + 2 prefix + 32759 text bytes = 32767, the largest
    // signed 16-bit value. The two records with Id 5 must both come back, in their order.
    ASSERT_EQ(read.size(), 3u);
    for (std::size_t i = 0; i < skills.size(); ++i) {
        EXPECT_EQ(read[i].Id, skills[i].Id);
        EXPECT_EQ(read[i].Notes, skills[i].Notes);
    }
}

TEST(BeanWriterTest, RefusesWhatWouldNotReadBackAndNamesRecordAndField) {
    struct Case {
        const char* what;
        std::vector<AI_level> records;
        // Only the start of the exception's text; what follows it is not compared.
        const char* message;
    };
    AI_level longString;
    // With its two-byte prefix this string would count 32768, one more than a signed 16-bit field
    // holds.
    longString.Middle = {"ok", std::string(32766, 's')};
    AI_level badText;
    // The byte 0xFF occurs nowhere in valid UTF-8.
    badText.T2 = {"\xFF"};
    AI_level manyElements;
    manyElements.Low = lk::TextList(std::vector<std::string>(32768));
    AI_level bigRecord; // every string fits, the record does not
    // Each long list takes 2 + 2 + 20000 bytes and the four empty ones 2 each: 2 + 4 + 2 * 20004 +
    // 8 = 40022, the figure in the expected message.
    bigRecord.Low = {std::string(20000, 'a')};
    bigRecord.High = {std::string(20000, 'b')};
    // Records and elements are numbered from 1 in the messages, so the bad record behind a good
    // one is "record 2".
    const std::vector<Case> cases = {
        {"string over 32765 bytes",
         {AI_level(), longString},
         "record 2, Middle: element 2: a string"},
        {"invalid UTF-8", {badText}, "record 1, T2: element 1: the text is not UTF-8"},
        {"list over 32767 elements", {manyElements}, "record 1, Low: 32768 elements"},
        {"record over 32767 bytes", {bigRecord}, "record 1, the record takes 40022 bytes"},
    };
    for (const Case& c : cases) {
        try {
            (void)encodeBeanTable(c.records);
            ADD_FAILURE() << c.what << ": written";
        } catch (const TableWriteError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << c.what << ": " << e.what();
        }
    }
    // A caller can pass its own name for each record, and it then stands in the message where
    // "record 1" would be.
    const std::vector<std::string> where{"line 7"};
    try {
        (void)encodeBeanTable(std::vector<AI_level>{badText}, &where);
        ADD_FAILURE() << "written";
    } catch (const TableWriteError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("line 7, T2")) << e.what();
    }
}

TEST(BeanWriterTest, ScalarWritesMirrorTheReads) {
    TableTool::BeanWriter writer;
    writer.writeShort(-2);
    writer.writeBool(true);
    writer.writeLong(-5);
    writer.writeFloat(0.25f);
    // This value is far beyond the range of a float, so any narrowing on the way would show.
    writer.writeDouble(1e300);
    writer.writeVector3(lk::Vec3(1, 2, 3));
    writer.writeDate(*lk::text::DateTime::create(1970, 1, 2));
    writer.writeArraybool({true, false, true});
    writer.writeArraydouble(std::vector<double>{0.5});
    ProbeBean bean(writer.bytes());
    EXPECT_EQ(bean.readShort(), -2);
    EXPECT_TRUE(bean.readBool());
    EXPECT_EQ(bean.readLong(), -5);
    EXPECT_EQ(bean.readFloat(), 0.25f);
    EXPECT_EQ(bean.readDouble(), 1e300);
    EXPECT_EQ(bean.readVector3(), lk::Vec3(1, 2, 3));
    EXPECT_EQ(bean.readDate().format("yyyy-MM-dd HH:mm:ss"), "1970-01-02 00:00:00");
    EXPECT_EQ(bean.readArraybool(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(bean.readArraydouble(), (std::vector<double>{0.5}));
    // Equal only if the reads took exactly as many bytes as the writes produced.
    EXPECT_EQ(bean.cursor(), static_cast<std::int32_t>(writer.bytes().size()));
    // A date 5000 ticks past t19700101 is refused rather than rounded to a value that can be
    // stored.
    EXPECT_THROW(
        writer.writeDate(*lk::text::DateTime::fromTicks(TableTool::LocalBean::t19700101 + 5000)),
        TableWriteError);
}

} // namespace
} // namespace lumenkite::test
