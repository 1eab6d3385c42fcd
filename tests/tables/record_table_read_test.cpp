// TableMgr: reading a record table on first request, answering from the cache afterwards, and
// the missing-file path.

#include "engine/log/Log.h"
#include "resources/ResMgr.h"
#include "support/TextFilesLoader.h"
#include "tables/Record_Guide.h"
#include "tables/TableMgr.h"

#include <gtest/gtest.h>

namespace lumenkite {
namespace {

constexpr const char* kGuidePath = "Assets/AssetBundle/TableConfige/Record_Guide.json";

class RecordTableTest : public ::testing::Test {
protected:
    // Both managers are replaced before each test, so no table or load count carries over. The
    // pointer to the loader is kept because ResMgr takes ownership of it.
    RecordTableTest() {
        ResMgr::ResetForTesting();
        TableMgr::ResetForTesting();
        auto backEnd = std::make_unique<test::TextFilesLoader>();
        files = backEnd.get();
        ResMgr::Instance()->mResLoader = std::move(backEnd);
        TableMgr::Instance()->Init();
    }
    ~RecordTableTest() override {
        TableMgr::ResetForTesting();
        ResMgr::ResetForTesting();
    }

    // Asks for the instance at each call, so it stays right after a test has reset the manager.
    TableMgr& tables() { return *TableMgr::Instance(); }

    // Members are built before the constructor's body runs, so the capture also holds whatever the
    // setup logs. The exact comparison of entries in the missing-file test relies on the setup
    // logging nothing.
    lk::log::Capture logs;
    test::TextFilesLoader* files = nullptr;
};

TEST_F(RecordTableTest, ReadsTheTableOnceAndFindsRecordsById) {
    files->files[kGuidePath] =
        R"([{"ID":"1","bProp":true,"Icon":"hand","Info":"Tap here","Level":3,"VideoSources":""},)"
        R"({"ID":"2","bProp":false,"Icon":"arrow","Info":"Drag","Level":7,"VideoSources":"v.mp4"}])";

    const Record_Guide* second = tables().Record<Record_Guide>("2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ID, "2");
    EXPECT_FALSE(second->bProp);
    EXPECT_EQ(second->Icon, "arrow");
    EXPECT_EQ(second->Info, "Drag");
    EXPECT_EQ(second->Level, 7);
    EXPECT_EQ(second->VideoSources, "v.mp4");
    // An unknown ID in a loaded table gives null and does not read the file again; the load count
    // below stays at 1 over all four requests.
    EXPECT_EQ(tables().Record<Record_Guide>("3"), nullptr);
    const Record_Guide* first = tables().Record<Record_Guide>("1");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->bProp);
    EXPECT_EQ(first->Level, 3);

    const auto* all = tables().AllRecord<Record_Guide>();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->size(), 2u);
    EXPECT_EQ(files->loads[kGuidePath], 1) << "the table is read once and kept";
    EXPECT_TRUE(tables().mTableDic->contains("Record_Guide"));
}

TEST_F(RecordTableTest, MatchesMembersIgnoringCaseAndSkipsUnknownOnes) {
    // "id", "level" and "ICON" fill ID, Level and Icon. The unknown member holds a nested object
    // with an array, which has to be skipped whole for the second record to be read.
    files->files[kGuidePath] =
        R"([{"id":"a","level":12,"ICON":"x","Extra":{"nested":[1,2]}},{"ID":"b"}])";
    const Record_Guide* a = tables().Record<Record_Guide>("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Level, 12) << "'level' fills Level";
    EXPECT_EQ(a->Icon, "x");
    const Record_Guide* b = tables().Record<Record_Guide>("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Level, 0) << "fields the record lacks keep their defaults";
    EXPECT_EQ(b->Info, "");
}

// A number for a string field and a string holding a number for a number field are converted
// where nothing is lost; null for a string reads as the empty string.
TEST_F(RecordTableTest, ConvertsNumbersAndNumericStringsWithoutLoss) {
    // The string "4.0" gives 4 because its fraction is zero, and "-2147483648" is the lowest value
    // a 32-bit Level can hold.
    files->files[kGuidePath] = R"([{"ID":1,"Level":"5","Icon":2.50,"Info":null},)"
                               R"({"ID":-7,"Level":"-2147483648","VideoSources":1e3},)"
                               R"({"ID":"x","Level":"4.0"}])";
    const auto* all = tables().AllRecord<Record_Guide>();
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->size(), 3u);
    // The map's keys are the IDs after conversion to text, so the number 1 is found under "1" and
    // -7 under "-7".
    const Record_Guide& first = all->at("1");
    EXPECT_EQ(first.Level, 5);
    EXPECT_EQ(first.Icon, "2.50") << "a number reads as its text as written";
    EXPECT_EQ(first.Info, "");
    const Record_Guide& second = all->at("-7");
    EXPECT_EQ(second.Level, -2147483648);
    EXPECT_EQ(second.VideoSources, "1e3");
    EXPECT_EQ(all->at("x").Level, 4);
}

TEST_F(RecordTableTest, AnEmptyIdIsAKeyLikeAnyOther) {
    // The IDs are not trimmed: the empty string and a single space are two different keys.
    files->files[kGuidePath] = R"([{"ID":"","Level":1},{"ID":" ","Level":2}])";
    ASSERT_NE(tables().Record<Record_Guide>(""), nullptr);
    EXPECT_EQ(tables().Record<Record_Guide>("")->Level, 1);
    EXPECT_EQ(tables().Record<Record_Guide>(" ")->Level, 2);
}

TEST_F(RecordTableTest, TextWithoutRecordsIsStoredWithoutRecords) {
    for (const char* text : {"", "  \r\n", "[]", "null", "\xEF\xBB\xBF[]"}) {
        // Init drops the table stored in the previous round; without it the new text would not be
        // read and the load count would be 0.
        tables().Init();
        files->files[kGuidePath] = text;
        files->loads.clear();
        EXPECT_EQ(tables().Record<Record_Guide>("1"), nullptr) << '"' << text << '"';
        // A stored table without records answers with null, not with a pointer to an empty map, so
        // null alone does not tell it from a missing file. The entry in mTableDic does.
        EXPECT_EQ(tables().AllRecord<Record_Guide>(), nullptr) << '"' << text << '"';
        EXPECT_EQ(files->loads[kGuidePath], 1) << "stored, so read once: \"" << text << '"';
        EXPECT_TRUE(tables().mTableDic->contains("Record_Guide"));
    }
}

TEST_F(RecordTableTest, AMissingFileIsLoggedAtEveryRequestAndNeverCached) {
    // Unlike a text that cannot be read, a missing file does not throw: the request gives null and
    // logs an error. Nothing is stored, so the next request looks for the file again.
    EXPECT_EQ(tables().Record<Record_Guide>("1"), nullptr);
    EXPECT_EQ(tables().AllRecord<Record_Guide>(), nullptr);
    EXPECT_EQ(logs.entries(),
              (std::vector<lk::log::Entry>{{lk::log::Level::Error, "Record_Guide can not find"},
                                           {lk::log::Level::Error, "Record_Guide can not find"}}));
    EXPECT_EQ(files->loads[kGuidePath], 2);
    EXPECT_FALSE(tables().mTableDic->contains("Record_Guide"));

    files->files[kGuidePath] = R"([{"ID":"1"}])";
    EXPECT_NE(tables().Record<Record_Guide>("1"), nullptr) << "a file that appears later is read";
}

TEST_F(RecordTableTest, ReadRecordReadsTheFileAgain) {
    files->files[kGuidePath] = R"([{"ID":"1","Level":1}])";
    EXPECT_EQ(tables().Record<Record_Guide>("1")->Level, 1);
    files->files[kGuidePath] = R"([{"ID":"1","Level":2}])";
    EXPECT_EQ(tables().Record<Record_Guide>("1")->Level, 1) << "cached";
    // Replaces the cached table; a changed file has no effect on Record until this call.
    tables().ReadRecord<Record_Guide>();
    EXPECT_EQ(tables().Record<Record_Guide>("1")->Level, 2);
}

TEST_F(RecordTableTest, LifecycleAsTheRuntimeSeesIt) {
    // The fixture has already called Init, so a new manager is needed to see the state before it.
    TableMgr::ResetForTesting();
    TableMgr& fresh = *TableMgr::Instance();
    EXPECT_FALSE(fresh.IsInited());
    EXPECT_THROW(fresh.Record<Record_Guide>("1"), std::logic_error)
        << "asking before Init is a programming error, not a silent none";
    // The request throws before it reaches the loader.
    EXPECT_EQ(files->loads[kGuidePath], 0);
    fresh.Init();
    EXPECT_TRUE(fresh.IsInited());
    // Called twice because a repeated disposal must do no harm.
    fresh.Dispose();
    fresh.Dispose();
    EXPECT_TRUE(fresh.IsInited()) << "disposal keeps the tables";
}

} // namespace
} // namespace lumenkite
