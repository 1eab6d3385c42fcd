// A whole level made in the editor the way a designer makes one, driven by a replay file on a
// copy of the demo whose levels are taken away (and whose art folders hold the tests' small
// pictures, so the palettes stay put when the demo's art changes): roads, beds, scenery and
// waves, undone and redone on the way, saved, checked, and played by the demo game.

#include "core/Tools.h"
#include "editor/LevelFile.h"
#include "editor/LevelRules.h"
#include "editor/MapBgSelect.h"
#include "editor/MapTowerEdit.h"
#include "engine/filesystem/FileIO.h"
#include "engine/scene/SceneObject.h"
#include "support/DemoGame.h"
#include "support/EditorScreen.h"

#include <gtest/gtest.h>

namespace lumenkite {
namespace {

namespace stdfs = std::filesystem;
using test::EditorScreen;

// The file the replay must leave: roads in the order their start nodes were made, each ending
// at the one end node with its snapped steps; the scenery in placing order before the beds;
// only the bed whose picture says "lock" locked; waves numbered within their turns.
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
    using T = SceneNodeType;
    level.mSceneNodes = {
        {"Assets/Art/Theme/dusk.png", T::Theme, 0, 0, 120, 194, false},
        {"Assets/Art/Plot/grass.png", T::Plot, -396, -480, 66, 96, false},
        // Released at a pixel, nudged right twice (y is where that pixel lies in float).
        {"Assets/Art/Decorate/bush.png", T::DecorateDown, -498, 679.99994f, 40, 30, false},
        {"Assets/Art/Decorate/Up/cloud.png", T::DecorateUp, 400, -700, 60, 30, false},
        {"Assets/Art/TowerBed/bed.png", T::TowerBed, -264, 288, 48, 32, false},
        // Dropped at (304, 288): one fine-grid step (a fifth of the cell picture's 128) from
        // the centre of its cell.
        {"Assets/Art/TowerBed/bed.png", T::TowerBed, 289.59998f, 288, 48, 32, false},
        {"Assets/Art/TowerBed/bed_lock.png", T::TowerBed, 0, -288, 48, 32, true},
    };
    return level;
}

// A copy of the demo with no level files and the tests' pictures in its art folders.
void emptyTheDemoCopy(const stdfs::path& project) {
    stdfs::remove_all(project / "Assets/AssetBundle/LevelData");
    for (const char* folder : {"Theme", "Plot", "Decorate", "TowerBed"}) {
        stdfs::remove_all(project / "Assets/Art" / folder);
        stdfs::copy(stdfs::path(LK_TEST_DATA_DIR) / "art" / folder, project / "Assets/Art" / folder,
                    stdfs::copy_options::recursive);
    }
}

TEST(CompleteLevel, BuiltFromNothingUndoneRedoneSavedCheckedAndPlayed) {
    EditorScreen screen;
    emptyTheDemoCopy(screen.project);
    auto replay = screen.Replay("complete-level.replay");
    ASSERT_TRUE(replay);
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
    // Tabs are clicked by their objects (in gaps of the replay), wherever the tab row puts them.
    auto openTab = [&](const char* name) {
        lk::SceneObject* tab = lk::SceneObject::find(name);
        ASSERT_NE(tab, nullptr) << name;
        screen.Click(*tab->uiRect());
        frame += 3;
    };
    runTo(39);
    EXPECT_EQ(shell.mMapRoadEdit->Roads()[0].size(), 3u) << "B deleted";
    runTo(43);
    EXPECT_EQ(shell.mMapRoadEdit->Roads()[0].size(), 4u) << "Ctrl+Z: B back";
    runTo(47);
    EXPECT_EQ(shell.mMapRoadEdit->Roads()[0].size(), 3u) << "Ctrl+Y: B deleted again";
    runTo(58);
    openTab("TowerTab");
    runTo(87);
    EXPECT_EQ(shell.mMapTowerEdit->Beds().size(), 2u) << "the locked bed deleted";
    runTo(92);
    ASSERT_EQ(shell.mMapTowerEdit->Beds().size(), 3u) << "Ctrl+Z: it is back";
    EXPECT_TRUE(shell.mMapTowerEdit->Beds()[2].isLock);
    runTo(93);
    openTab("SceneryTab");
    runTo(137);
    ASSERT_EQ(shell.mMapBgSelect->Items().size(), 4u);
    EXPECT_FLOAT_EQ(shell.mMapBgSelect->Items()[2].x, -498) << "nudged right twice";
    EXPECT_FLOAT_EQ(shell.mMapBgSelect->Items()[2].y, 680.99994f) << "and up once";
    runTo(142);
    EXPECT_FLOAT_EQ(shell.mMapBgSelect->Items()[2].y, 679.99994f) << "Ctrl+Z: the Up undone";
    runTo(143);
    openTab("WaveTab");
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

    // The demo game plays it to the end: both roads walked, the beds where they were put.
    replay.reset();
    const auto game = test::PlayLevel(screen, 1, 620);
    for (const char* line : {
             "level 1 loaded: 2 roads, 2 turns, 3 tower beds, start SP 250",
             "tower bed 2 at (289.6, 288)",
             "tower bed 3 at (0, -288) locked",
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
