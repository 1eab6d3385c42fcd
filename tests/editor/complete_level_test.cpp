// A level made in the editor the way a designer makes one, driven by a replay file on a copy of
// the demo whose levels are taken away: roads, start SP and waves, a delete undone and redone on
// the way, saved, checked, and played by the demo game.

#include "core/Tools.h"
#include "editor/LevelFile.h"
#include "editor/LevelRules.h"
#include "engine/filesystem/FileIO.h"
#include "engine/input/Replay.h"
#include "engine/scene/SceneObject.h"
#include "support/DemoGame.h"
#include "support/EditorScreen.h"

#include <gtest/gtest.h>

namespace lumenkite {
namespace {

namespace stdfs = std::filesystem;
using test::EditorScreen;

// The file the replay must leave: roads in the order their start nodes were made, each ending
// at the one end node with its snapped steps; waves numbered within their turns.
LevelData expectedLevel() {
    LevelData level = LevelFile::NewLevel(1);
    level.mStartSp = 250;
    level.mRoad = {
        {{-100, 0, 0, 1}, {-396, 672, 1, -1}, {100, 0, 0, 0}},
        {{528, 864, 0, -1}, {396, 96, -1, 0}, {100, 0, 0, 0}},
    };
    level.mMonster = {
        {50, {{1, 1, "slime", 1, 1, 0, 0.5f, 10}}},
        {100, {{1, 2, "bat", 1, 1, 0, 0.5f, 10}}},
    };
    return level;
}

TEST(CompleteLevel, BuiltFromNothingUndoneRedoneSavedCheckedAndPlayed) {
    EditorScreen screen;
    stdfs::remove_all(screen.project / "Assets/AssetBundle/LevelData");
    auto text = lk::fs::readFile(stdfs::path(LK_TEST_DATA_DIR) / "complete-level.replay");
    ASSERT_TRUE(text) << text.error();
    auto events = lk::parseReplay(*text, "complete-level.replay");
    ASSERT_TRUE(events) << events.error();
    auto replay = std::make_unique<lk::ReplayPlayer>(*screen.player, std::move(*events));
    ASSERT_TRUE(screen.Open());
    ASSERT_FALSE(stdfs::exists(screen.LevelPath(1)));
    MapDataEdit& shell = screen.Shell();

    // Each undo and redo on the way, seen when it happens. (Open ran 3 frames: the replay's
    // frame n has run after n - 3 more.)
    int frame = 3;
    auto runTo = [&](int n) {
        screen.Frames(n - frame);
        frame = n;
    };
    runTo(39);
    EXPECT_EQ(shell.mMapRoadEdit->Roads()[0].size(), 3u) << "B deleted";
    runTo(43);
    EXPECT_EQ(shell.mMapRoadEdit->Roads()[0].size(), 4u) << "Ctrl+Z: B back";
    runTo(47);
    EXPECT_EQ(shell.mMapRoadEdit->Roads()[0].size(), 3u) << "Ctrl+Y: B deleted again";
    runTo(143);
    lk::SceneObject* waveTab = lk::SceneObject::find("WaveTab");
    ASSERT_NE(waveTab, nullptr);
    screen.Click(*waveTab->uiRect());
    frame += 3;
    runTo(190);
    ASSERT_TRUE(replay->finished());

    // The file, to the byte.
    auto saved = lk::fs::readFile(screen.LevelPath(1));
    ASSERT_TRUE(saved) << screen.logs.dump();
    EXPECT_EQ(*saved, Tools::Serialize(expectedLevel()));
    EXPECT_TRUE(shell.Problems().empty()) << DescribeProblems(shell.Problems());
    EXPECT_FALSE(shell.History().HasUnsavedChanges());
    EXPECT_EQ(screen.logs.count(lk::log::Level::Error), 0u) << screen.logs.dump();

    // What `lumenkite level check` says of it.
    auto level = LevelFile::Parse(*saved);
    ASSERT_TRUE(level);
    std::vector<LevelProblem> problems = CheckLevelFileName(screen.LevelPath(1), *level);
    for (LevelProblem& p : CheckLevel(*level, StandardLevelRules())) {
        problems.push_back(std::move(p));
    }
    EXPECT_EQ(DescribeProblems(problems), "");

    // The demo game plays it to the end: both roads walked.
    replay.reset();
    const auto game = test::PlayLevel(screen, 1, 620);
    for (const char* line : {
             "level 1 loaded: 2 roads, 2 turns, 0 tower beds, start SP 250",
             "monster 1 (slime, blood 1) enters at (-100, 0)",
             "monster 1 moved to node 2 (-396, 672)",
             "wave 1: 1 monsters on road 2",
             "monster 2 (bat, blood 1) enters at (528, 864)",
             "victory: every turn cleared",
         }) {
        EXPECT_TRUE(test::Logged(game, line)) << line << "\n" << test::Dump(game);
    }
    for (const lk::log::Entry& e : game) {
        EXPECT_NE(e.level, lk::log::Level::Error) << e.message;
    }
}

} // namespace
} // namespace lumenkite
