// The tower-bed tab on its screen: the palette from the art folder (with and without pictures,
// and a project without art folders), placing beds by press-drag-release with and without the
// fine grid, select, delete, hide, the lock taken from the path, and undo/redo of each change.

#include "editor/ImageItem.h"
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

// One picture stands in for whatever file a test needs; the tests tell the copies apart by path,
// not by content.
const stdfs::path kPicture = EditorScreen::FixtureArt() / "TowerBed/bed.png";

// The tab object must exist, as the result of the lookup is dereferenced at once. Open() has to
// come first.
void openTab(EditorScreen& screen, const char* tab) {
    screen.Click(*lk::SceneObject::find(tab)->uiRect());
}

lk::Vec2 firstCell(EditorScreen& screen) {
    // Needs the tower tab to have been shown, because the list of cells does not exist until then.
    return EditorScreen::CentreOf(*(*screen.Shell().mMapTowerEdit->mTowers)[0].get());
}

std::vector<std::string> palettePaths(const MapTowerEdit& towers) {
    std::vector<std::string> paths;
    for (const auto& cell : *towers.mTowers) {
        // A cell without a press handler cannot start a drag, so it is not counted as a picture on
        // offer.
        if (cell->OnPressDown) {
            paths.push_back(cell->mSpritePath);
        }
    }
    return paths;
}

// Each case opens its own screen on an empty project, so that neither the palette nor the captured
// log carries over. The tab is shown twice: the first showing must build the palette and log its
// warning, the second must change neither.
TEST(TowerPalette, IsBuiltFromTheArtFolderOnFirstShowing) {
    struct Case {
        const char* name;
        std::vector<std::string> files; // below Assets/Art/TowerBed/; none: no Assets/Art
        std::vector<std::string> cells;
        const char* warning;
    };
    // In the first case a.png.meta and notes.txt hold real picture bytes, since AddPicture copies
    // the same file under every name; they must be left out by their names. One level of subfolder
    // is taken in, so sub/c_lock.png counts and sub/deeper/d.png does not. The files are added as
    // b, a but must be listed as a, b.
    const std::vector<Case> cases = {
        {"pictures, side files and a subfolder",
         {"b.png", "a.png", "a.png.meta", "notes.txt", "sub/c_lock.png", "sub/deeper/d.png"},
         {"Assets/Art/TowerBed/a.png", "Assets/Art/TowerBed/b.png",
          "Assets/Art/TowerBed/sub/c_lock.png"},
         nullptr},
        {"a folder without pictures", {"a.png.meta", "readme.txt"}, {}, "holds no pictures"},
        {"no art folders", {}, {}, "has no art folders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorScreen screen{stdfs::path()};
        for (const std::string& file : c.files) {
            screen.AddPicture(kPicture, stdfs::path("Assets/Art/TowerBed") / file);
        }
        // The pictures are in place before the screen opens, so no change notice is needed.
        ASSERT_TRUE(screen.Open());
        MapTowerEdit& towers = *screen.Shell().mMapTowerEdit;
        EXPECT_FALSE(towers.mTowers) << "built before the tab is shown";
        openTab(screen, "TowerTab");
        ASSERT_TRUE(towers.mTowers);
        EXPECT_EQ(palettePaths(towers), c.cells);
        EXPECT_EQ(towers.mTowerDemo->sceneObject()->activeSelf(), !c.cells.empty())
            << "an empty palette shows no cell";
        if (c.warning != nullptr) {
            // The exact count also rules out a second, unrelated warning, which the text search
            // below would let through.
            EXPECT_EQ(screen.logs.count(lk::log::Level::Warning), 1u) << screen.logs.dump();
            EXPECT_TRUE(screen.logs.contains(lk::log::Level::Warning, c.warning))
                << screen.logs.dump();
        }
        // Shown again: built once, nothing logged again.
        openTab(screen, "RoadTab");
        openTab(screen, "TowerTab");
        EXPECT_EQ(palettePaths(towers), c.cells);
        // The capture spans the whole case, so a rebuild that warned again would raise the count
        // to 2.
        EXPECT_EQ(screen.logs.count(lk::log::Level::Warning), c.warning != nullptr ? 1u : 0u);
    }
}

// `lumenkite edit --watch` hands the shell the files saved while the editor runs: a picture new
// in a palette's folder joins that palette (built ones only), other palettes stay as they are.
TEST(ArtPalettes, APictureSavedWhileTheEditorRunsJoinsItsPalette) {
    // Three folders with one picture each feed separate palettes, so a change in one can be
    // checked against the others. The tower palette is shown first and the scenery left unbuilt,
    // which covers both states.
    EditorScreen screen{stdfs::path()};
    for (const char* file : {"TowerBed/a.png", "Decorate/bush.png", "Theme/meadow.png"}) {
        screen.AddPicture(kPicture, stdfs::path("Assets/Art") / file);
    }
    ASSERT_TRUE(screen.Open());
    openTab(screen, "TowerTab");
    MapTowerEdit& towers = *screen.Shell().mMapTowerEdit;
    MapBgSelect& scenery = *screen.Shell().mMapBgSelect;
    ASSERT_EQ(palettePaths(towers), std::vector<std::string>{"Assets/Art/TowerBed/a.png"});

    screen.AddPicture(kPicture, "Assets/Art/TowerBed/b_lock.png");
    screen.AddPicture(kPicture, "Assets/Art/Decorate/Up/cloud.png");
    // The new files are on disk before the shell is told, as it is given just paths. One belongs
    // to a palette already built, the other to one that is not.
    screen.Shell().AssetsChanged(
        {"Assets/Art/Decorate/Up/cloud.png", "Assets/Art/TowerBed/b_lock.png"});
    screen.Frames(1);
    EXPECT_EQ(palettePaths(towers), (std::vector<std::string>{"Assets/Art/TowerBed/a.png",
                                                              "Assets/Art/TowerBed/b_lock.png"}));
    EXPECT_FALSE(scenery.mDecList) << "a palette not yet shown is built when it is first shown";

    openTab(screen, "SceneryTab");
    openTab(screen, "DecorateToggle");
    ASSERT_TRUE(scenery.mDecList);
    // Two cells, bush.png and Up/cloud.png: the picture reported before the palette existed is
    // found when the folder is read on first showing.
    ASSERT_EQ(scenery.mDecList->size(), 2u);
    // Kept to compare identity later: a theme palette made anew would hold a different image
    // object even with the same picture.
    const lk::Handle<lk::Image> theme = (*scenery.mThemeList)[0];
    screen.AddPicture(kPicture, "Assets/Art/Decorate/rock.png");
    screen.Shell().AssetsChanged({"Assets/Art/Decorate/rock.png"});
    screen.Frames(1);
    std::vector<std::string> decorations;
    for (const auto& cell : *scenery.mDecList) {
        decorations.push_back(cell->sceneObject()->getComponent<ImageItem>()->mSpritePath);
    }
    // The folder's own pictures come before those of its subfolder. A plain sort by path would put
    // Up/cloud.png first, as a capital letter sorts before small ones.
    EXPECT_EQ(decorations, (std::vector<std::string>{"Assets/Art/Decorate/bush.png",
                                                     "Assets/Art/Decorate/rock.png",
                                                     "Assets/Art/Decorate/Up/cloud.png"}));
    EXPECT_EQ((*scenery.mThemeList)[0], theme) << "the theme palette was not touched";
    // Three cells must mean three children; a rebuild that left its earlier copies under the
    // parent would show more.
    EXPECT_EQ((*scenery.mDecList)[0]->sceneObject()->parent()->childCount(), 3u)
        << "the old copies are gone";
}

// Drags a bed from the palette to each release point and compares where it lands. The beds stay in
// the level from case to case, so the counts grow and the newest is looked up at the back.
TEST(TowerBeds, APaletteDragPlacesABedSnappedToFifthsOfTheCellUnderIt) {
    // Cell 11 stands at (-396, 672) and its picture is 128 wide: the fine grid's step is 25.6,
    // and a bed moves towards the cell's centre by less than one step on each axis.
    struct Case {
        bool fineGrid;
        lk::Vec2 release, expected;
    };
    // Second case: x is 56 right of the centre, two whole steps of 25.6 make 51.2, so -396 + 51.2
    // = -344.8; y is 32 below, one step, so 672 - 25.6 = 646.4. Third case: 24 to the left is less
    // than a step, so x falls on the centre. With the grid off a point is kept as released, but
    // (700, 1000) is outside the permitted area and is brought back to (594, 960).
    const std::vector<Case> cases = {
        {false, {-300, 600}, {-300, 600}},
        {true, {-340, 640}, {-344.8f, 646.4f}},
        {true, {-420, 700}, {-396, 697.6f}},
        {false, {700, 1000}, {594, 960}},
    };
    EditorScreen screen;
    screen.UseArt();
    ASSERT_TRUE(screen.Open());
    openTab(screen, "TowerTab");
    MapTowerEdit& towers = *screen.Shell().mMapTowerEdit;
    // The demo level may bring beds of its own, so the counts are relative to what was loaded.
    const std::size_t loaded = towers.Beds().size();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        towers.mIfAdjust->setIsOn(cases[i].fineGrid);
        // ScreenOf turns the map point into pixels: (-300, 600) becomes (150.3, 720).
        screen.Drag(firstCell(screen),
                    EditorScreen::ScreenOf(cases[i].release.x, cases[i].release.y));
        std::vector<SceneNode> beds = towers.Beds();
        ASSERT_EQ(beds.size(), loaded + i + 1);
        EXPECT_NEAR(beds.back().x, cases[i].expected.x, 0.05) << "case " << i;
        EXPECT_NEAR(beds.back().y, cases[i].expected.y, 0.05) << "case " << i;
        EXPECT_EQ(beds.back().assetPath, (*towers.mTowers)[0]->mSpritePath);
        EXPECT_GT(beds.back().width, 0);
    }
    // The node carried during a drag must be let go once the bed is placed.
    EXPECT_FALSE(towers.mDragNode);
}

// Makes five undoable steps (place, place, move, delete, hide), saves, then walks them back and
// forward. Selecting a bed adds no step of its own, which the undo order below depends on.
TEST(TowerBeds, SelectDeleteHideAndUndoRedoOfEachStep) {
    EditorScreen screen;
    screen.UseArt();
    ASSERT_TRUE(screen.Open());
    openTab(screen, "TowerTab");
    MapTowerEdit& towers = *screen.Shell().mMapTowerEdit;
    // With the fine grid off the beds stay where they are released, so the coordinates can be
    // compared directly.
    towers.mIfAdjust->setIsOn(false);
    const std::size_t loaded = towers.Beds().size();
    screen.Drag(firstCell(screen), EditorScreen::ScreenOf(-200, -300));
    screen.Drag(firstCell(screen), EditorScreen::ScreenOf(200, -300));
    ASSERT_EQ(towers.Beds().size(), loaded + 2);

    // Drag the first new bed, then select it and delete it.
    screen.Drag(EditorScreen::ScreenOf(-200, -300), EditorScreen::ScreenOf(-250, -400));
    // New beds are appended, so index `loaded` is the first one placed and `loaded + 1` the
    // second.
    EXPECT_NEAR(towers.Beds()[loaded].x, -250, 0.05);
    screen.Click(EditorScreen::ScreenOf(-250, -400));
    ASSERT_NE(towers.Selected(), nullptr);
    screen.Key(lk::Key::Delete);
    ASSERT_EQ(towers.Beds().size(), loaded + 1);
    // The second bed has moved down into the deleted one's index.
    EXPECT_NEAR(towers.Beds()[loaded].x, 200, 0.05);

    // Hidden beds are still saved.
    towers.mIfShowTower->setIsOn(false);
    for (const auto& bed : towers.mSceneNodes) {
        EXPECT_FALSE(bed->sceneObject()->activeSelf());
    }
    ASSERT_TRUE(screen.Shell().SaveData());
    // Read back from disk, so the hidden beds are proved to be in the file and not just in memory.
    auto saved = LevelFile::Load(screen.project, 1);
    ASSERT_TRUE(saved && saved->has_value());
    EXPECT_EQ(std::count_if((**saved).mSceneNodes.begin(), (**saved).mSceneNodes.end(),
                            [](const SceneNode& n) { return n.mType == SceneNodeType::TowerBed; }),
              static_cast<std::ptrdiff_t>(loaded + 1));

    // Undo: shown again, the deleted bed back, the move, the two placings; redo all of it.
    screen.Ctrl(lk::Key::Z);
    EXPECT_TRUE(towers.mIfShowTower->isOn());
    EXPECT_TRUE(towers.mSceneNodes.back()->sceneObject()->activeSelf());
    screen.Ctrl(lk::Key::Z);
    // The deleted bed returns to its old index with its moved position; had it been appended, x
    // here would be 200.
    ASSERT_EQ(towers.Beds().size(), loaded + 2);
    EXPECT_NEAR(towers.Beds()[loaded].x, -250, 0.05);
    screen.Ctrl(lk::Key::Z);
    EXPECT_NEAR(towers.Beds()[loaded].x, -200, 0.05);
    screen.Ctrl(lk::Key::Z);
    screen.Ctrl(lk::Key::Z);
    // Both placings are gone, leaving the beds that came with the level.
    EXPECT_EQ(towers.Beds().size(), loaded);
    for (int i = 0; i < 5; ++i) {
        screen.Ctrl(lk::Key::Y);
    }
    EXPECT_EQ(towers.Beds().size(), loaded + 1);
    EXPECT_FALSE(towers.mIfShowTower->isOn());
    // The save was made after the fifth step, so redoing five times reaches the saved state again
    // without another save.
    EXPECT_FALSE(screen.Shell().History().HasUnsavedChanges()) << "back where it was saved";
}

} // namespace
} // namespace lumenkite
