// `lumenkite edit` as a designer or a test runs it: a replay saves a level into a copy of the
// demo, and `lumenkite run --level 1` on that copy plays the saved roads; bad arguments stop it
// before anything opens.

#include "common/TempFolder.h"
#include "editor/LevelFile.h"
#include "support/DemoCopy.h"
#include "support/RunCommand.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace lumenkite {
namespace {

namespace fs = std::filesystem;
using lk::test::CommandResult;
using lk::test::runLumenkite;
using lk::test::TempFolder;

TEST(EditCommand, AReplaySavesALevelThatRunPlays) {
    TempFolder folder;
    const fs::path demo = folder.path() / "demo";
    fs::copy(fs::path(LK_SOURCE_DIR) / "content/demo", demo,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const std::string replay =
        (fs::path(LK_SOURCE_DIR) / "tests/editor/data/two-roads.replay").string();
    const std::map<std::string, std::string> env = {
        {"XDG_DATA_HOME", (folder.path() / "data").string()}};

    CommandResult edit = runLumenkite(
        {"edit", demo.string(), "--input", replay, "--frames", "45", "--fixed-dt", "0.0166"}, env);
    ASSERT_EQ(edit.status, 0) << edit.err << edit.out;
    EXPECT_NE((edit.out + edit.err).find("saved level 1"), std::string::npos) << edit.out;
    auto saved = LevelFile::Load(demo, 1);
    ASSERT_TRUE(saved && saved->has_value());
    ASSERT_EQ((*saved)->mRoad.size(), 2u);
    EXPECT_EQ((*saved)->mRoad[1][0].x, 528);

    CommandResult run = runLumenkite(
        {"run", demo.string(), "--level", "1", "--frames", "420", "--fixed-dt", "0.0166"}, env);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = run.out + run.err;
    EXPECT_NE(log.find("level 1 loaded: 2 roads"), std::string::npos) << log;
    EXPECT_NE(log.find("enters at (-100, 0)"), std::string::npos) << log;
    EXPECT_NE(log.find("moved to node 2 (-396, 672)"), std::string::npos) << log;

    CommandResult missing = runLumenkite(
        {"run", demo.string(), "--level", "7", "--frames", "200", "--fixed-dt", "0.0166"}, env);
    EXPECT_NE((missing.out + missing.err).find("LevelData/200/7.json not found"), std::string::npos)
        << missing.out;
}

// A picture saved while the editor runs with --watch is taken in; without --watch it is not.
TEST(EditCommand, WatchTakesInPicturesSavedWhileTheEditorRuns) {
    TempFolder folder;
    const fs::path demo = folder.path() / "demo";
    fs::copy(fs::path(LK_SOURCE_DIR) / "content/demo", demo,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const fs::path bed = demo / "Assets/Art/TowerBed/bed.png";
    const std::map<std::string, std::string> env = {
        {"XDG_DATA_HOME", (folder.path() / "data").string()}};

    for (bool watch : {true, false}) {
        // Saves the picture again and again while the editor runs, each time with a later time,
        // so a save lands after the editor's first look however slowly it starts.
        std::atomic<bool> done = false;
        std::thread saver([&] {
            auto stamp = fs::last_write_time(bed);
            while (!done) {
                stamp += std::chrono::seconds(1);
                fs::last_write_time(bed, stamp);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        std::vector<std::string> args = {"edit", demo.string(), "--headless", "--frames", "150"};
        if (watch) {
            args.push_back("--watch");
        }
        CommandResult edit = runLumenkite(args, env);
        done = true;
        saver.join();
        ASSERT_EQ(edit.status, 0) << edit.err << edit.out;
        const std::string log = edit.out + edit.err;
        EXPECT_EQ(log.find("Hot reload: changed Assets/Art/TowerBed/bed.png") != std::string::npos,
                  watch)
            << log;
    }
}

// A designer's first level from the demo: `lumenkite edit --level 2`, one road, three beds, one
// turn, save (through tests/editor/data/first-level.replay); `lumenkite level check` passes it
// and `lumenkite run --level 2` plays it to the end.
TEST(EditCommand, ADesignersFirstLevelIsPlayedRightAfterItIsSaved) {
    TempFolder folder;
    const auto [demo, env] = lk::test::copyDemo(folder.path());
    const std::string replay =
        (fs::path(LK_SOURCE_DIR) / "tests/editor/data/first-level.replay").string();

    CommandResult edit = runLumenkite({"edit", demo.string(), "--level", "2", "--input", replay,
                                       "--frames", "160", "--fixed-dt", "0.0166"},
                                      env);
    ASSERT_EQ(edit.status, 0) << edit.err << edit.out;
    const fs::path file = LevelFile::PathIn(demo, 2);
    auto saved = LevelFile::Load(demo, 2);
    ASSERT_TRUE(saved && saved->has_value()) << edit.out << edit.err;
    const LevelData& level = **saved;
    ASSERT_EQ(level.mRoad.size(), 1u);
    EXPECT_EQ(level.mRoad[0].size(), 4u);
    EXPECT_EQ(level.mSceneNodes.size(), 3u);
    ASSERT_EQ(level.mMonster.size(), 1u);
    ASSERT_EQ(level.mMonster[0].mWaveList.size(), 1u);
    EXPECT_EQ(level.mMonster[0].mWaveList[0].mMonsterNum, 5);

    CommandResult check = runLumenkite({"level", "check", file.string()});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out, "");

    CommandResult run = runLumenkite(
        {"run", demo.string(), "--level", "2", "--frames", "1500", "--fixed-dt", "0.0166"}, env);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = run.out + run.err;
    EXPECT_NE(log.find("level 2 loaded: 1 roads, 1 turns, 3 tower beds"), std::string::npos) << log;
    EXPECT_NE(log.find("monster 5 (slime, blood 1) enters at (0, 864)"), std::string::npos) << log;
    EXPECT_NE(log.find("victory: every turn cleared"), std::string::npos) << log;
}

TEST(EditCommand, BadArgumentsStopBeforeTheEditorOpens) {
    TempFolder folder;
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"edit", folder.str()}, "is no content project"},
        {{"edit", "--level", "0"}, "--level"},
        {{"edit", "--size", "12"}, "--size must be WIDTHxHEIGHT"},
        {{"edit", "--screenshot", (folder.path() / "no/such/../x.png").string(), "--window"},
         "exclude each other"},
    };
    for (const Case& c : cases) {
        CommandResult r = runLumenkite(c.args);
        EXPECT_EQ(r.status, 2) << c.args.back() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Editing the levels"), std::string::npos) << r.out;
    }
}

} // namespace
} // namespace lumenkite
