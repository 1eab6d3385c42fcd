// The scenery tab on its screen: the three palettes and the decorations' layers, the one theme,
// plots that land exactly on map cells or go, decorations dropped on or beside the map, arrow-key
// nudging, delete, the order in which a save writes scenery and beds, and undo/redo of each
// change, also across tabs.

#include "editor/LevelFile.h"
#include "editor/MapBgSelect.h"
#include "editor/MapTowerEdit.h"
#include "engine/scene/SceneObject.h"
#include "support/EditorScreen.h"

#include <gtest/gtest.h>

namespace lumenkite {
namespace {

namespace stdfs = std::filesystem;
using test::EditorScreen;

// Looks the control up by its object name at the moment of the call and clicks its rectangle, so
// the press takes the same path as a user's. The result of the lookup is dereferenced at once: the
// named object must exist in the open screen and have a UI rectangle.
void click(EditorScreen& screen, const char* name) {
    screen.Click(*lk::SceneObject::find(name)->uiRect());
}

// Cell i of the palette that is shown.
lk::Vec2 paletteCell(EditorScreen& screen, int i) {
    // The lists are tested before use because a palette's list may not be there yet; the first
    // whose cells' parent is active in the hierarchy is the one on show. Entry 0 is read without a
    // size check, so a list that exists must hold at least one entry.
    const MapBgSelect& scenery = *screen.Shell().mMapBgSelect;
    for (const auto* list : {&scenery.mThemeList, &scenery.mBgList, &scenery.mDecList}) {
        if (*list && (**list)[0]->sceneObject()->parent()->activeInHierarchy()) {
            return EditorScreen::CentreOf(*(**list)[static_cast<std::size_t>(i)].get());
        }
    }
    // The function returns a value, so a fatal ASSERT cannot be used here. The failure is recorded
    // and the test runs on with a default point.
    ADD_FAILURE() << "no palette is shown";
    return {};
}
lk::Vec2 map(float x, float y) {
    return EditorScreen::ScreenOf(x, y);
}

// Each test gets its own screen, with the art in place, a level that has no file, and the scenery
// tab in front. The plot and decoration tests must still click their toggle before asking for a
// palette cell.
class SceneryTest : public ::testing::Test {
protected:
    // The art has to be added before the screen opens. A failed ASSERT in SetUp keeps the test
    // body from running, so the bodies can use the shell without checking it.
    void SetUp() override {
        screen.UseArt();
        // A level without a file: nothing placed, whatever the demo's levels hold.
        ASSERT_TRUE(screen.Open(150));
        click(screen, "SceneryTab");
    }
    MapBgSelect& scenery() { return *screen.Shell().mMapBgSelect; }
    // Returns copies in the order of Items(), so back() is the item of that type placed last. The
    // copies do not follow later edits; call this again after each change.
    std::vector<SceneNode> itemsOf(SceneNodeType type) {
        std::vector<SceneNode> found;
        for (const SceneNode& n : scenery().Items()) {
            if (n.mType == type) {
                found.push_back(n);
            }
        }
        return found;
    }
    EditorScreen screen;
};

// The four files pin the rule from both sides: a folder named exactly Up or a file name ending in
// Up gives the upper layer, while the lower-case "up" in cup.png and the folder upper/ do not.
TEST(SceneryPalettes, DecorationsInAnUpFolderOrFileLieInTheUpperLayer) {
    const stdfs::path picture = EditorScreen::FixtureArt() / "Decorate/bush.png";
    EditorScreen screen{stdfs::path()};
    for (const char* file : {"Up/cloud.png", "birdUp.png", "cup.png", "upper/leaf.png"}) {
        screen.AddPicture(picture, stdfs::path("Assets/Art/Decorate") / file);
    }
    ASSERT_TRUE(screen.Open());
    click(screen, "SceneryTab");
    MapBgSelect& scenery = *screen.Shell().mMapBgSelect;
    EXPECT_TRUE(scenery.mThemeList) << "the theme toggle is on: its palette shows at once";
    click(screen, "DecorateToggle");
    ASSERT_TRUE(scenery.mDecList);
    std::vector<std::pair<std::string, SceneNodeType>> cells;
    for (const auto& cell : *scenery.mDecList) {
        const auto* item = cell->sceneObject()->getComponent<ImageItem>();
        cells.emplace_back(item->mSpritePath, item->mType);
    }
    const std::vector<std::pair<std::string, SceneNodeType>> expected = {
        {"Assets/Art/Decorate/birdUp.png", SceneNodeType::DecorateUp},
        {"Assets/Art/Decorate/cup.png", SceneNodeType::DecorateDown},
        {"Assets/Art/Decorate/Up/cloud.png", SceneNodeType::DecorateUp},
        {"Assets/Art/Decorate/upper/leaf.png", SceneNodeType::DecorateDown},
    };
    // The vectors are compared in order, so this also fixes the sequence of the cells. A plain
    // byte-wise sort would put Up/cloud.png ahead of birdUp.png.
    EXPECT_EQ(cells, expected);
    // The project lacks the theme and plot folders: one line each, empty palettes.
    click(screen, "PlotToggle");
    // The list has one entry even though there is no picture to show, and mBgTemp is inactive, so
    // the palette looks empty.
    EXPECT_EQ(scenery.mBgList->size(), 1u);
    EXPECT_FALSE(scenery.mBgTemp->sceneObject()->activeSelf());
    EXPECT_EQ(screen.logs.count(lk::log::Level::Warning), 2u) << screen.logs.dump();
}

TEST_F(SceneryTest, TwoThemeClicksLeaveOneThemeAtTheOriginWithTheSecondPicture) {
    screen.Click(paletteCell(screen, 0));
    screen.Click(paletteCell(screen, 1));
    std::vector<SceneNode> themes = itemsOf(SceneNodeType::Theme);
    ASSERT_EQ(themes.size(), 1u);
    // The path is compared with that of the second cell, which shows that the second click
    // replaced the first theme and was not ignored.
    EXPECT_EQ(themes[0].assetPath,
              (*scenery().mThemeList)[1]->sceneObject()->getComponent<ImageItem>()->mSpritePath);
    EXPECT_EQ(themes[0].x, 0);
    EXPECT_EQ(themes[0].y, 0);
    EXPECT_EQ(themes[0].width, 120) << "the picture's own size, not the palette cell's";
    EXPECT_EQ(themes[0].hight, 194);
}

TEST_F(SceneryTest, PlotsLandExactlyOnTheCellUnderThePointerOrAreRemoved) {
    click(screen, "PlotToggle");
    const std::size_t before = itemsOf(SceneNodeType::Plot).size();
    // Cells are 132 by 192, so the one centred on (-396, 672) spans x -462 to -330 and y 576 to
    // 768, which holds (-380, 650). It is column 1, row 1 from 0; with nine cells to a row,
    // counted from 1, that is 9 + 1 + 1 = 11.
    screen.Drag(paletteCell(screen, 0), map(-380, 650)); // inside cell 11 at (-396, 672)
    // The map ends at x = 594, so 640 is off it and this plot must leave no item: the count grows
    // by one for two drags.
    screen.Drag(paletteCell(screen, 1), map(640, 0));    // right of the map
    std::vector<SceneNode> plots = itemsOf(SceneNodeType::Plot);
    ASSERT_EQ(plots.size(), before + 1);
    EXPECT_EQ(plots.back().x, -396);
    EXPECT_EQ(plots.back().y, 672);
    EXPECT_FALSE(plots.back().isLock);

    // Dragged to another cell it lands on that one; dragged off the map it is deleted.
    screen.Drag(map(-396, 672), map(-250, 500)); // cell 21 at (-264, 480)
    plots = itemsOf(SceneNodeType::Plot);
    EXPECT_EQ(plots.back().x, -264);
    EXPECT_EQ(plots.back().y, 480);
    screen.Drag(map(-264, 480), map(900, 480));
    EXPECT_EQ(itemsOf(SceneNodeType::Plot).size(), before);
    // After the plot is deleted at the end of a drag, no image may still be held as the one being
    // moved.
    EXPECT_FALSE(scenery().mMoveImage);
}

TEST_F(SceneryTest, DecorationsAreDroppedOnTheMapAndNudgedByTheArrowKeys) {
    click(screen, "DecorateToggle");
    const std::size_t before = scenery().Items().size();
    screen.Drag(paletteCell(screen, 0), map(10, 20));    // bush: lower layer
    screen.Drag(paletteCell(screen, 3), map(-100, 300)); // Up/cloud: upper layer
    screen.Drag(paletteCell(screen, 0), map(620, 20));   // right of the map: dropped
    std::vector<SceneNode> items = scenery().Items();
    ASSERT_EQ(items.size(), before + 2);
    EXPECT_EQ(items[before].mType, SceneNodeType::DecorateDown);
    EXPECT_EQ(items[before + 1].mType, SceneNodeType::DecorateUp);
    // mSceneNode and Items() share their indices, so before + 1 is the cloud in both. Its scene
    // parent is checked as well as its type, since the parent is a separate piece of state.
    EXPECT_EQ(scenery().mSceneNode[before + 1]->sceneObject()->parent(),
              screen.Shell().mDecorateUpRoot->sceneObject());

    screen.Click(map(10, 20));
    ASSERT_EQ(scenery().Selected(), scenery().mSceneNode[before].get());
    // The start is read from the item and not taken from the drop point, so the sums below hold
    // wherever in the drag the item was gripped. Two steps right and one left give x + 1; one up
    // and two down give y - 1.
    const float x = items[before].x;
    const float y = items[before].y;
    screen.Key(lk::Key::RightArrow);
    screen.Key(lk::Key::RightArrow);
    screen.Key(lk::Key::UpArrow);
    screen.Key(lk::Key::LeftArrow);
    screen.Key(lk::Key::DownArrow);
    screen.Key(lk::Key::DownArrow);
    EXPECT_FLOAT_EQ(scenery().Items()[before].x, x + 1);
    EXPECT_FLOAT_EQ(scenery().Items()[before].y, y - 1);
    // Holding a key moves once.
    screen.player->input().queueKeyDown(lk::Key::RightArrow);
    screen.Frames(5);
    screen.player->input().queueKeyUp(lk::Key::RightArrow);
    screen.Frames(1);
    EXPECT_FLOAT_EQ(scenery().Items()[before].x, x + 2);

    // A plot does not move.
    click(screen, "PlotToggle");
    screen.Drag(paletteCell(screen, 0), map(-396, 672));
    screen.Click(map(-396, 672));
    screen.Key(lk::Key::RightArrow);
    EXPECT_EQ(itemsOf(SceneNodeType::Plot).back().x, -396);
}

// Five changes are recorded: theme, rock, nudge, delete and bed. Selecting the rock and switching
// palette or tab must add no step of their own, or the counts below would be off.
TEST_F(SceneryTest, UndoAndRedoWalkBackEveryChangeAcrossTabs) {
    const std::vector<SceneNode> start = scenery().Items();
    screen.Click(paletteCell(screen, 0)); // theme
    click(screen, "DecorateToggle");
    screen.Drag(paletteCell(screen, 1), map(100, 100)); // rock
    screen.Click(map(100, 100));
    screen.Key(lk::Key::LeftArrow); // nudge
    screen.Key(lk::Key::Delete);    // delete it
    click(screen, "TowerTab");
    MapTowerEdit& towers = *screen.Shell().mMapTowerEdit;
    const std::size_t beds = towers.Beds().size();
    screen.Drag(EditorScreen::CentreOf(*(*towers.mTowers)[0].get()),
                map(0, -500)); // a bed on the other tab
    ASSERT_EQ(towers.Beds().size(), beds + 1);

    // The undos run backwards while the tower tab stays in front: the bed goes, the rock returns
    // at its nudged x of 99, moves back to 100, then the rock and the theme go. So scenery steps
    // must work when their tab is hidden.
    screen.Ctrl(lk::Key::Z);
    EXPECT_EQ(towers.Beds().size(), beds);
    screen.Ctrl(lk::Key::Z);
    ASSERT_EQ(scenery().Items().size(), start.size() + 2) << "the rock is back";
    EXPECT_FLOAT_EQ(scenery().Items().back().x, 99);
    screen.Ctrl(lk::Key::Z);
    EXPECT_FLOAT_EQ(scenery().Items().back().x, 100);
    screen.Ctrl(lk::Key::Z);
    screen.Ctrl(lk::Key::Z);
    EXPECT_EQ(scenery().Items().size(), start.size());
    // Five redos replay all the steps in their first order; the rock is added, nudged and deleted
    // again, which leaves only the theme and the bed.
    for (int i = 0; i < 5; ++i) {
        screen.Ctrl(lk::Key::Y);
    }
    EXPECT_EQ(scenery().Items().size(), start.size() + 1) << "theme, the rock deleted";
    EXPECT_EQ(towers.Beds().size(), beds + 1);
}

// Each item's x is its tag, 1 to 9 in file order, so the expected list shows where each one went.
// The level is loaded and saved with no edit between, so every difference comes from the editor.
// Types 7 and 1 are not written back.
TEST(ScenerySave, WritesTheSceneryInOrderBeforeTheBedsAndLocksOnlyBedsNamedLock) {
    EditorScreen screen;
    LevelData level{5, 0, {}, {}, {}};
    // The lock defaults to true so that a false in the saved file proves the flag was worked out
    // anew and not copied. Item 9 tests the reverse: it goes in unlocked and comes out locked.
    auto node = [](const char* path, int type, float x, bool lock = true) {
        return SceneNode{path, static_cast<SceneNodeType>(type), x, 0, 10, 20, lock};
    };
    level.mSceneNodes = {
        node("Assets/Art/TowerBed/bed_lock.png", 5, 1),
        node("Assets/Art/Plot/a.png", 3, 2),
        node("Assets/Art/Odd/x.png", 7, 3),
        node("Assets/Art/TowerBed/Lock.png", 5, 4),
        node("Assets/Art/Theme/t.png", 2, 5),
        node("Assets/Art/Decorate/Up/c.png", 6, 6),
        node("Assets/Art/Decorate/d.png", 4, 7),
        node("Assets/Art/Odd/y.png", 1, 8),
        node("Assets/Art/TowerBed/locked/b.png", 5, 9, false),
    };
    ASSERT_TRUE(LevelFile::Save(screen.project, level, nullptr));
    ASSERT_TRUE(screen.Open(5));
    ASSERT_TRUE(screen.Shell().SaveData());
    auto saved = LevelFile::Load(screen.project, 5);
    ASSERT_TRUE(saved && saved->has_value());
    std::vector<std::tuple<float, SceneNodeType, bool>> order;
    for (const SceneNode& n : (**saved).mSceneNodes) {
        order.emplace_back(n.x, n.mType, n.isLock);
        EXPECT_EQ(n.width, 10);
        EXPECT_EQ(n.hight, 20);
    }
    // Scenery keeps its file order (2, 5, 6, 7), then the beds keep theirs (1, 4, 9). For beds the
    // lower-case "lock" counts anywhere in the path, here in a folder name for 9, while the
    // capital in Lock.png does not match.
    const std::vector<std::tuple<float, SceneNodeType, bool>> expected = {
        {2, SceneNodeType::Plot, false},       {5, SceneNodeType::Theme, false},
        {6, SceneNodeType::DecorateUp, false}, {7, SceneNodeType::DecorateDown, false},
        {1, SceneNodeType::TowerBed, true},    {4, SceneNodeType::TowerBed, false},
        {9, SceneNodeType::TowerBed, true},
    };
    EXPECT_EQ(order, expected);
}

TEST(BedsAndSceneryReplay, LaysOutAndSavesEveryKindOfItem) {
    EditorScreen screen{stdfs::path()};
    screen.UseArt();
    // The replay is attached before the screen opens and supplies the input, the save included:
    // the test itself only runs frames. If 75 frames do not reach its end, finished() fails before
    // the file is looked at.
    auto replay = screen.Replay("beds-and-scenery.replay");
    ASSERT_TRUE(replay);
    ASSERT_TRUE(screen.Open());
    screen.Frames(75);
    ASSERT_TRUE(replay->finished());

    auto saved = LevelFile::Load(screen.project, 1);
    ASSERT_TRUE(saved && saved->has_value()) << screen.logs.dump();
    struct Expected {
        const char* path;
        SceneNodeType type;
        float x, y, width, hight;
        bool isLock;
    };
    const std::vector<Expected> expected = {
        {"Assets/Art/Theme/dawn.png", SceneNodeType::Theme, 0, 0, 120, 194, false},
        {"Assets/Art/Plot/grass.png", SceneNodeType::Plot, 396, 96, 66, 96, false},
        {"Assets/Art/Decorate/bush.png", SceneNodeType::DecorateDown, 12, 20, 40, 30, false},
        {"Assets/Art/Decorate/Up/cloud.png", SceneNodeType::DecorateUp, -100, 300, 60, 30, false},
        // Snapped to fifths (25.6) of the cells at (-264, 480) and (264, -288).
        {"Assets/Art/TowerBed/bed.png", SceneNodeType::TowerBed, -289.6f, 480, 48, 32, false},
        {"Assets/Art/TowerBed/bed_lock.png", SceneNodeType::TowerBed, 212.8f, -211.2f, 48, 32,
         true},
    };
    const std::vector<SceneNode>& nodes = (**saved).mSceneNodes;
    // Must be fatal, since the loop indexes expected by the position in nodes.
    ASSERT_EQ(nodes.size(), expected.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(nodes[i].assetPath, expected[i].path);
        EXPECT_EQ(nodes[i].mType, expected[i].type);
        // Bed places are multiples of 25.6 held as floats, hence a tolerance: -264 - 25.6 =
        // -289.6, 264 - 2 × 25.6 = 212.8 and -288 + 3 × 25.6 = -211.2. At 0.02 it is far below one
        // step, so a bed on the wrong step still fails.
        EXPECT_NEAR(nodes[i].x, expected[i].x, 0.02);
        EXPECT_NEAR(nodes[i].y, expected[i].y, 0.02);
        EXPECT_EQ(nodes[i].width, expected[i].width);
        EXPECT_EQ(nodes[i].hight, expected[i].hight);
        EXPECT_EQ(nodes[i].isLock, expected[i].isLock);
    }
    EXPECT_EQ(screen.logs.count(lk::log::Level::Error), 0u) << screen.logs.dump();
}

} // namespace
} // namespace lumenkite
