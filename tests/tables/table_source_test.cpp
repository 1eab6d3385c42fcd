/*
 * Checks the way from a table's source text to its binary form and back. readTableSource turns CSV
 * or JSON into beans, together with a list of places that says where each record stood in the
 * text. The table types, found by name, build bytes from such a text and dump bytes as JSON
 * without the caller naming a bean type. Bad input comes back as an error value, so the tests
 * check a result before they look into it.
 */
#include "tables/AI_level.h"
#include "tables/AI_skillList.h"
#include "tables/BinaryTableTypes.h"
#include "tables/TableSource.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lumenkite::test {
namespace {

using TableTool::AI_level;
using TableTool::AI_skillList;
using TableTool::readTableSource;
using TableTool::TableSourceFormat;

TEST(TableSourceTest, CsvColumnsByNameQuotedCellsAndListElements) {
    const std::string csv = "\xEF\xBB\xBFid, T3 ,Low\r\n"
                            "1,\"a,\"\"q\"\"\",x|y\r\n"
                            "\r\n"
                            "2,,\\|bar\\\\|\n"
                            "3,\"multi\nline\",";
    auto read = readTableSource<AI_level>(csv, TableSourceFormat::Csv);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->records.size(), 3u);
    EXPECT_EQ(read->where, (std::vector<std::string>{"line 2", "line 4", "line 5"}));
    EXPECT_EQ(read->records[0].Id, 1);
    EXPECT_EQ(read->records[0].T3, (lk::TextList{"a,\"q\""}));
    EXPECT_EQ(read->records[0].Low, (lk::TextList{"x", "y"}));
    EXPECT_TRUE(read->records[1].T3.empty());
    // The cell is \|bar\\| in the file: an escaped bar, the letters, an escaped backslash, then a
    // real separator with an empty element after it. A cell with nothing in it gives an empty list
    // instead.
    EXPECT_EQ(read->records[1].Low, (lk::TextList{"|bar\\", ""}));
    EXPECT_EQ(read->records[2].T3, (lk::TextList{"multi\nline"}));
    EXPECT_TRUE(read->records[2].Low.empty());
    EXPECT_TRUE(read->records[2].Middle.empty()); // no column: default
}

TEST(TableSourceTest, CsvErrorsNameTheLineAndColumn) {
    struct Case {
        std::string csv;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", "the CSV text has no header row"},
        {"Id,Nope\n", "line 1: column \"Nope\" is not a field of AI_skillList (Id, Notes)"},
        {"Id,id\n", "line 1: column \"Id\" appears twice"},
        {"Id,Notes\n1,a\n2\n", "line 3: 1 cells, but the header has 2 columns"},
        {"Id,Notes\n1,a\nx1,b\n", "line 3, column \"Id\": \"x1\" is not a whole number"},
        {"Id,Notes\n\n\n2147483648,b\n", "line 4, column \"Id\": 2147483648 is outside the range"},
        {"Id,Notes\n,b\n", "line 2, column \"Id\": \"\" is not a whole number"},
        {"Id,Notes\n1,\"open\n\n", "line 2: a quoted cell is not closed"},
        {"Id,Notes\n1,\"a\"b\n", "line 2: text after the closing quote"},
        {"Id,Notes\n1,a\"b\n", "line 2: a quote inside an unquoted cell"},
    };
    for (const Case& c : cases) {
        auto read = readTableSource<AI_skillList>(c.csv, TableSourceFormat::Csv);
        ASSERT_FALSE(read) << c.csv;
        // Only the start of the message is compared, so wording after it may change freely.
        EXPECT_TRUE(read.error().starts_with(c.message)) << c.csv << "\n" << read.error();
    }
    // A backslash before b is neither an escaped bar nor an escaped backslash, so the list cell is
    // refused.
    auto badEscape = readTableSource<AI_level>("Id,Low\n1,a\\b\n", TableSourceFormat::Csv);
    ASSERT_FALSE(badEscape);
    EXPECT_TRUE(badEscape.error().starts_with("line 2, column \"Low\": a '\\'"))
        << badEscape.error();
}

TEST(TableSourceTest, JsonRecordsAndTheirErrors) {
    auto read = readTableSource<AI_skillList>(R"([{"Id":4,"notes":"n"},{"Id":5}])",
                                              TableSourceFormat::Json);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->records.size(), 2u);
    EXPECT_EQ(read->records[0].Notes, "n");
    EXPECT_EQ(read->records[1].Notes, "");
    // Places in JSON are record numbers counted from 1, not lines.
    EXPECT_EQ(read->where, (std::vector<std::string>{"record 1", "record 2"}));

    // Here null and the empty text are errors, whereas TableMgr takes both as a table without
    // records.
    for (const char* bad : {"null", "{\"Id\":1}", "[{\"Id\":\"one\"}]", "[{\"Id\":1},", ""}) {
        EXPECT_FALSE(readTableSource<AI_skillList>(bad, TableSourceFormat::Json)) << bad;
    }
}

TEST(TableSourceTest, FormatFromTheFileNameOrItsName) {
    EXPECT_EQ(*TableTool::tableSourceFormatOf("a/b/levels.CSV"), TableSourceFormat::Csv);
    EXPECT_EQ(*TableTool::tableSourceFormatOf("skills.json"), TableSourceFormat::Json);
    // Only the ending of the last path part decides; the .csv here belongs to a folder.
    EXPECT_FALSE(TableTool::tableSourceFormatOf("dir.csv/table"));
    EXPECT_FALSE(TableTool::tableSourceFormatOf("table.txt"));
    EXPECT_EQ(*TableTool::parseTableSourceFormat("Json"), TableSourceFormat::Json);
}

// What `table dump` prints is input `table build` reads back to the same bytes.
TEST(TableSourceTest, DumpOfABuiltTableBuildsTheSameTable) {
    for (const TableTool::BinaryTableType& type : TableTool::binaryTableTypes()) {
        // The types have different columns. A type added to the list gets the Id and Notes text
        // unless it has a branch of its own here.
        const std::string csv = type.name == "AI_level" ? "Id,Low,T3\n7,a|b,\n-3,,\xE4\xB8\xAD\n"
                                                        : "Id,Notes\n7,\"x, y\"\n-3,\n";
        lk::Result<TableTool::BuiltTable> built = type.build(csv, TableSourceFormat::Csv);
        ASSERT_TRUE(built) << type.name << ": " << built.error();
        EXPECT_EQ(built->records, 2u);
        EXPECT_TRUE(built->warnings.empty());
        const TableTool::TableDump dump = type.dump(built->bytes);
        // The message is built only when the check fails, which is when the error holds a value to
        // print.
        EXPECT_FALSE(dump.error) << *dump.error;
        EXPECT_EQ(dump.records, 2u);
        lk::Result<TableTool::BuiltTable> again = type.build(dump.json, TableSourceFormat::Json);
        ASSERT_TRUE(again) << type.name << ": " << again.error() << "\n" << dump.json;
        EXPECT_EQ(again->bytes, built->bytes) << type.name;
    }
}

TEST(TableSourceTest, DumpOfATruncatedTableKeepsTheWholeRecordsAndSaysWhy) {
    const TableTool::BinaryTableType* type = TableTool::findBinaryTableType("AI_skillList");
    ASSERT_NE(type, nullptr);
    lk::Result<TableTool::BuiltTable> built =
        type->build("Id,Notes\n1,one\n2,two\n", TableSourceFormat::Csv);
    ASSERT_TRUE(built) << built.error();
    // Without its last byte record 2 is incomplete, so the dump holds record 1 alone but still
    // closes its array.
    const TableTool::TableDump dump = type->dump(built->bytes.substr(0, built->bytes.size() - 1));
    EXPECT_EQ(dump.records, 1u);
    EXPECT_EQ(dump.json, "[\n{\"Id\":1,\"Notes\":\"one\"}\n]\n");
    ASSERT_TRUE(dump.error);
    EXPECT_NE(dump.error->find("ends at byte"), std::string::npos) << *dump.error;
    EXPECT_EQ(TableTool::findBinaryTableType("AI_other"), nullptr);
}

TEST(TableSourceTest, BuildWarnsOfRecordsThatShareAnId) {
    const TableTool::BinaryTableType* type = TableTool::findBinaryTableType("AI_level");
    ASSERT_NE(type, nullptr);
    lk::Result<TableTool::BuiltTable> built =
        type->build("Id\n4\n5\n4\n5\n4\n6\n", TableSourceFormat::Csv);
    ASSERT_TRUE(built) << built.error();
    EXPECT_EQ(built->records, 6u);
    EXPECT_EQ(built->warnings,
              (std::vector<std::string>{
                  "Id 4 is used by line 2, line 4, line 6; a lookup by Id finds the last",
                  "Id 5 is used by line 3, line 5; a lookup by Id finds the last"}));
}

} // namespace
} // namespace lumenkite::test
