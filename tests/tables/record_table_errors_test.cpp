// TableMgr: table texts that cannot be read fail the request with a message that says what is
// wrong, and leave nothing cached, so the next request reads the file again.

#include "engine/log/Log.h"
#include "resources/ResMgr.h"
#include "support/TextFilesLoader.h"
#include "tables/RecordTableError.h"
#include "tables/Record_Guide.h"
#include "tables/TableMgr.h"

#include <gtest/gtest.h>
#include <string>

namespace lumenkite {
namespace {

constexpr const char* kGuidePath = "Assets/AssetBundle/TableConfige/Record_Guide.json";

struct BadTable {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* what;
    const char* text;
    const char* messagePart; // must appear in the failure's text
};

// Runs each bad text against fresh managers, with a loader that serves files from memory in place
// of the real back-end.
class RecordTableErrorTest : public ::testing::TestWithParam<BadTable> {
protected:
    // The raw pointer is taken before the move, because ResMgr owns the loader from then on. The
    // loader has to be in place before the first request, which is what reads a table.
    RecordTableErrorTest() {
        ResMgr::ResetForTesting();
        TableMgr::ResetForTesting();
        auto backEnd = std::make_unique<test::TextFilesLoader>();
        files = backEnd.get();
        ResMgr::Instance()->mResLoader = std::move(backEnd);
        TableMgr::Instance()->Init();
    }
    // The loader belongs to ResMgr, so the files pointer must not be used after this.
    ~RecordTableErrorTest() override {
        TableMgr::ResetForTesting();
        ResMgr::ResetForTesting();
    }

    // The failure's text of one request, or "" when it did not fail.
    template <class Request>
    std::string failureOf(Request request) {
        // Only RecordTableError counts as the expected failure; an exception of another type
        // passes through and fails the test.
        try {
            request();
        } catch (const RecordTableError& e) {
            return e.what();
        }
        return "";
    }

    test::TextFilesLoader* files = nullptr;
};

// Makes three requests on one path: two on the bad text, by Record and by AllRecord, and one on a
// corrected text. The first two must give the same message, so the failure does not depend on the
// kind of request.
TEST_P(RecordTableErrorTest, FailsTheRequestAndCachesNothing) {
    const BadTable& bad = GetParam();
    files->files[kGuidePath] = bad.text;
    TableMgr& tables = *TableMgr::Instance();

    std::string first = failureOf([&] { tables.Record<Record_Guide>("1"); });
    ASSERT_NE(first, "") << "a request must fail";
    EXPECT_NE(first.find(kGuidePath), std::string::npos) << first;
    EXPECT_NE(first.find(bad.messagePart), std::string::npos) << first;
    // The cache is keyed by the record type's name, not by the path of the file.
    EXPECT_FALSE(tables.mTableDic->contains("Record_Guide"));

    std::string second = failureOf([&] { tables.AllRecord<Record_Guide>(); });
    EXPECT_EQ(second, first) << "the next request reads the file again and fails again";
    // One load for each failed request; a cached failure would leave this at 1.
    EXPECT_EQ(files->loads[kGuidePath], 2);

    files->files[kGuidePath] = R"([{"ID":"1","Level":5}])";
    const Record_Guide* fixed = tables.Record<Record_Guide>("1");
    ASSERT_NE(fixed, nullptr) << "a corrected file is read at the next request";
    EXPECT_EQ(fixed->Level, 5);
}

// Record indexes in the messages count from 0, so the first and third record sharing an ID are
// "records 0 and 2". Member names match in any case, but "Id " with its trailing space is not ID.
// A null ID counts as missing, not as the empty string. 4294967296 is 2 to the power of 32, too
// large for a 32-bit Level, and "2.5" in quotes fails with the same message as the bare number.
INSTANTIATE_TEST_SUITE_P(
    Tables, RecordTableErrorTest,
    ::testing::Values(
        BadTable{"DuplicateId", R"([{"ID":"1"},{"ID":"2"},{"ID":"1"}])",
                 "records 0 and 2 share the ID \"1\""},
        BadTable{"MissingId", R"([{"ID":"1"},{"Level":2}])", "record 1 has no ID"},
        BadTable{"MissingIdCaseOnly", R"([{"Id ":"1"}])", "record 0 has no ID"},
        BadTable{"NullId", R"([{"ID":null}])", "record 0 has no ID"},
        BadTable{"Object", R"({"ID":"1"})", "not a JSON array of records"},
        BadTable{"StringText", R"("records")", "not a JSON array of records"},
        BadTable{"ArrayOfNumbers", R"([1,2])", "record 0: expected an object"},
        BadTable{"NullRecord", R"([{"ID":"1"},null])", "record 1: null is not a value"},
        // What cannot be converted names the record (by index and ID) and the member.
        BadTable{"WordForInteger", R"([{"ID":"1"},{"ID":"g2","Level":"three"}])",
                 "record 1 (ID \"g2\"), member Level: the string \"three\" holds no number"},
        BadTable{"FractionForInteger", R"([{"ID":"1","Level":2.5}])",
                 "record 0 (ID \"1\"), member Level: 2.5 is not an integer"},
        BadTable{"FractionInStringForInteger", R"([{"ID":"1","Level":"2.5"}])",
                 "record 0 (ID \"1\"), member Level: 2.5 is not an integer"},
        BadTable{"PaddedNumberForInteger", R"([{"ID":"1","Level":" 5"}])",
                 "member Level: the string \" 5\" holds no number"},
        BadTable{"IntegerBeyond32Bits", R"([{"ID":"1","Level":4294967296}])",
                 "record 0 (ID \"1\"), member Level: 4294967296 does not fit"},
        BadTable{"NullForInteger", R"([{"ID":"1","Level":null}])",
                 "member Level: null is not a value"},
        BadTable{"NullForBool", R"([{"ID":"1","bProp":null}])",
                 "member bProp: null is not a value"},
        BadTable{"NumberForBool", R"([{"ID":"1","bProp":1}])",
                 "member bProp: expected true or false"},
        BadTable{"ObjectForString", R"([{"ID":"1","Icon":{}}])", "member Icon: expected a string"},
        BadTable{"ObjectForId", R"([{"ID":{"x":1}}])", "record 0, member ID: expected a string"},
        BadTable{"TruncatedText", R"([{"ID":"1","Level":)", "line 1"},
        BadTable{"TrailingComma", R"([{"ID":"1"},])", "record 1: expected an object"}),
    [](const ::testing::TestParamInfo<BadTable>& param) { return std::string(param.param.what); });

} // namespace
} // namespace lumenkite
