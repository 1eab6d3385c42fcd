/*
 * Checks how binary tables become models: beans are encoded to bytes, the bytes become files of a
 * temporary project, and the first touch of a model reads them through the current resource store.
 * The manager and the current store are shared by the whole process, so a test that wants another
 * file read must reset the manager and make that file's store current before it touches a model. A
 * fault in a file shows as a shorter model and a log line, so the tests look at both.
 */
#include "engine/log/Log.h"
#include "support/TableBytes.h"
#include "tables/BeanWriter.h"
#include "tables/LocalModelManager.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace lumenkite::test {
namespace {

using TableTool::AI_level;
using TableTool::AI_skillList;
using TableTool::LocalModelManager;

AI_skillList skill(std::int32_t id, std::string notes) {
    AI_skillList s;
    s.Id = id;
    s.Notes = std::move(notes);
    return s;
}

// Sets Id and Low alone; the offsets in the damage test are counted back from the end of the bytes
// and hold only while the later lists stay empty.
AI_level level(std::int32_t id, std::vector<std::string> low) {
    AI_level l;
    l.Id = id;
    l.Low = lk::TextList(low);
    return l;
}

// Overwrites the record count in the first four bytes, highest byte first: 3 becomes 00 00 00 03
// and -1 becomes FF FF FF FF. The table must hold at least four bytes.
std::string withCount(std::int32_t count, std::string table) {
    table[0] = static_cast<char>(static_cast<std::uint32_t>(count) >> 24);
    table[1] = static_cast<char>((count >> 16) & 0xFF);
    table[2] = static_cast<char>((count >> 8) & 0xFF);
    table[3] = static_cast<char>(count & 0xFF);
    return table;
}

class LocalModelTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the manager is dropped while the project
    // and the log capture still exist.
    void TearDown() override { LocalModelManager::ResetForTesting(); }

    // Makes the store current before a model can be touched. store() does so at its first call
    // only, so a test that changes the current store later does not get it back from here.
    LocalModelManager& manager() {
        project.store();
        return *LocalModelManager::Instance();
    }

    TableProject project;
    lk::log::Capture log;
};

// Id 1 stands at positions 0 and 2: the list keeps both, the lookup answers with position 2, and
// loading logs nothing about it.
TEST_F(LocalModelTest, LookupsByIdAndFileOrderWithTheLaterDuplicateWinning) {
    project.addTable("AI_skillList", TableTool::encodeBeanTable(std::vector{
                                         skill(1, "first"), skill(2, "two"), skill(1, "again")}));
    const TableTool::AI_skillListModel& model = manager().AI_skillList();
    ASSERT_EQ(model.GetAllBeans().size(), 3u);
    EXPECT_EQ(model.GetAllBeans()[0].Notes, "first");
    EXPECT_EQ(model.GetAllBeans()[2].Notes, "again");
    ASSERT_NE(model.GetBeanById(1), nullptr);
    EXPECT_EQ(model.GetBeanById(1)->Notes, "again");
    EXPECT_EQ(model.GetBeanById(2)->Notes, "two");
    EXPECT_EQ(model.GetBeanById(3), nullptr);
    EXPECT_EQ(model.FullPath(), "Datas/AI_skillList");
    EXPECT_EQ(&manager().AI_skillList(), &model); // loaded once, the same model afterwards
    EXPECT_EQ(log.size(), 0u) << log.dump();
}

// The records' lists are the table's memory; a copy of a record holds its own and outlives the
// table.
TEST_F(LocalModelTest, RecordsReferToTheirTableAndCopiesOutliveIt) {
    project.addTable("AI_level",
                     TableTool::encodeBeanTable(std::vector{level(1, {"a", "bc"}), level(2, {})}));
    const AI_level* read = manager().AI_level().GetBeanById(1);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->Low.ownsTexts());
    // The copy must be made before the reset, because the pointer leads into the model and is not
    // to be used once that is gone.
    const AI_level copy = *read;
    LocalModelManager::ResetForTesting(); // the model and its memory go
    EXPECT_TRUE(copy.Low.ownsTexts());
    EXPECT_EQ(copy.Low, (lk::TextList{"a", "bc"}));
    EXPECT_EQ(copy.Id, 1);
}

TEST_F(LocalModelTest, ACountOfZeroOrLessLoadsNothingQuietly) {
    // The lowest 32-bit value is written as a difference because 2147483648 does not fit an int
    // and the braces need values of one type.
    for (std::int32_t count : {0, -1, -2147483647 - 1}) {
        // Without the reset the manager would keep the model of the previous count and the new
        // file would not be read.
        LocalModelManager::ResetForTesting();
        TableProject local;
        local.addTable("AI_level",
                       withCount(count, TableTool::encodeBeanTable(std::vector{level(1, {"a"})})));
        local.store();
        EXPECT_TRUE(LocalModelManager::Instance()->AI_level().GetAllBeans().empty()) << count;
    }
    EXPECT_EQ(log.size(), 0u) << log.dump();
}

// A short or damaged file keeps the whole records before the fault, found by id, and logs the
// fault once under the table's path.
TEST_F(LocalModelTest, DamagedFilesKeepTheRecordsBeforeTheFault) {
    // Counted back from the end, record 2 holds Low's two-byte count at 18, a prefix and "b" at 16
    // to 14, a prefix and "c" at 13 to 11, then ten more bytes. A prefix counts its own two bytes,
    // so one letter gives 3.
    const std::string good =
        TableTool::encodeBeanTable(std::vector{level(1, {"a"}), level(2, {"b", "c"})});
    std::string badPrefix = good;
    badPrefix[good.size() - 16] = 0x00; // record 2's first string prefix 00 03 becomes 00 01
    badPrefix[good.size() - 15] = 0x01;
    std::string negativeCount = good;
    // The count 00 02 becomes FF 02, which is -254 as a signed 16-bit number.
    negativeCount[good.size() - 18] = static_cast<char>(0xFF); // record 2's Low count
    std::string badUtf8 = good;
    badUtf8[good.size() - 14] = static_cast<char>(0xC0); // "b" becomes a lone lead byte
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t kept;
        const char* logged;
    };
    // The UTF-8 case must stay last: the checks after the loop look at the model and the log that
    // the last case leaves behind.
    const std::vector<Case> cases = {
        {"truncated inside record 2", good.substr(0, good.size() - 3), 1, "ends at byte"},
        {"count larger than the data", withCount(3, good), 2, "ends at byte"},
        {"only part of the count", good.substr(0, 3), 0, "hold no record count"},
        {"string prefix below 2", badPrefix, 1, "below 2"},
        {"negative array count", negativeCount, 1, "negative string array count"},
        {"invalid UTF-8 (not a failure)", badUtf8, 2, "get string ecode error"},
    };
    for (const Case& c : cases) {
        LocalModelManager::ResetForTesting();
        log.clear();
        TableProject local;
        local.addTable("AI_level", c.bytes);
        local.store();
        const TableTool::AI_levelModel& model = LocalModelManager::Instance()->AI_level();
        EXPECT_EQ(model.GetAllBeans().size(), c.kept) << c.what;
        EXPECT_EQ(model.GetBeanById(1) != nullptr, c.kept >= 1) << c.what;
        ASSERT_EQ(log.size(), 1u) << c.what << "\n" << log.dump();
        EXPECT_TRUE(log.contains(lk::log::Level::Info, c.logged)) << c.what << "\n" << log.dump();
    }
    // The damaged string reads as "" and what follows it is read from the right place.
    EXPECT_EQ(LocalModelManager::Instance()->AI_level().GetBeanById(2)->Low,
              (lk::TextList{"", "c"}));
    EXPECT_TRUE(log.contains(lk::log::Level::Info, "get string ecode error ")) << log.dump();
}

TEST_F(LocalModelTest, MissingFileOrStoreGivesAnEmptyModelAndOneLogLine) {
    EXPECT_TRUE(manager().AI_level().GetAllBeans().empty());
    // This second request adds no log line, since the empty model is kept like a loaded one.
    EXPECT_EQ(manager().AI_level().GetBeanById(0), nullptr);
    ASSERT_EQ(log.size(), 1u) << log.dump();
    EXPECT_TRUE(log.contains(lk::log::Level::Info, "Datas/AI_level: no such resource"))
        << log.dump();

    LocalModelManager::ResetForTesting();
    lk::ResourceStore::setCurrent(nullptr);
    log.clear();
    EXPECT_TRUE(LocalModelManager::Instance()->AI_skillList().GetAllBeans().empty());
    EXPECT_TRUE(log.contains(lk::log::Level::Info, "no resource store")) << log.dump();
}

// The file is read once, when the model is first touched: later changes to the file are not
// seen, and InitializeAll leaves a loaded model as it is.
TEST_F(LocalModelTest, ModelsLoadOnFirstTouchAndInitializeAllLoadsTheRest) {
    project.addTable("AI_level", TableTool::encodeBeanTable(std::vector{level(9, {})}));
    project.addTable("AI_skillList", TableTool::encodeBeanTable(std::vector{skill(4, "x")}));
    const TableTool::AI_levelModel* levels = &manager().AI_level();
    EXPECT_NE(levels->GetBeanById(9), nullptr);
    EXPECT_TRUE(project.store().isCached("Assets/Resources/Datas/AI_level.bytes"));
    EXPECT_FALSE(project.store().isCached("Assets/Resources/Datas/AI_skillList.bytes"));

    // The file now holds Id 10 instead of 9. The checks below find 9 and not 10, so neither the
    // new bytes nor the unload reaches a model that is already loaded.
    project.addTable("AI_level", TableTool::encodeBeanTable(std::vector{level(10, {})}));
    project.store().unloadUnusedAssets();
    manager().InitializeAll();
    EXPECT_EQ(&manager().AI_level(), levels);
    EXPECT_NE(levels->GetBeanById(9), nullptr);
    EXPECT_EQ(levels->GetBeanById(10), nullptr);
    EXPECT_EQ(manager().AI_skillList().GetBeanById(4)->Notes, "x");
}

TEST_F(LocalModelTest, InstanceIsOneManagerForEveryThread) {
    // The vector has its full size before the threads start and each thread writes its own slot,
    // so no lock is needed. The slots are read only after every join.
    std::vector<LocalModelManager*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = LocalModelManager::Instance(); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (LocalModelManager* manager : seen) {
        EXPECT_EQ(manager, LocalModelManager::Instance());
    }
}

} // namespace
} // namespace lumenkite::test
