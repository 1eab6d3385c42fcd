// The editor shell on its screen: the grid, which level opens, reading and re-reading, the
// level panel's texts and format errors, saves that fail and files that do not parse, the
// pre-save check, the summary, and the node widgets' own rules.

#include "editor/ImageItem.h"
#include "editor/LevelFile.h"
#include "editor/MapInfoPreview.h"
#include "editor/MapLevelSelect.h"
#include "editor/MapTowerNode.h"
#include "engine/filesystem/FileIO.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "support/EditorScreen.h"

#include <fstream>
#include <gtest/gtest.h>

namespace lumenkite {
namespace {

namespace stdfs = std::filesystem;
using test::EditorScreen;

// These are fixed screen positions, clicked as they stand; a map position must first go through
// EditorScreen::ScreenOf. Moving one of these widgets in the layout makes the clicks miss, so the
// matching point has to move with it.
const lk::Vec2 kLevelField{780, 763};
const lk::Vec2 kRead{970, 763};
const lk::Vec2 kSave{1470, 785};
const lk::Vec2 kNewRoad{690, 630};
const lk::Vec2 kSummaryTab{1479, 708};
const lk::Vec2 kRoadTab{690, 708};

// An ofstream does not create folders, so the parents are made first. Binary mode keeps the text
// byte for byte, which the comparison with the .bak copy needs, and the temporary stream closes
// the file at the end of the statement.
void writeText(const stdfs::path& file, const std::string& text) {
    stdfs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The constructor does not open the editor. Each test calls Open itself, so level files it writes
// before that are the ones the editor finds at start.
class EditorShellTest : public ::testing::Test {
protected:
    EditorShellTest() : screen(stdfs::path()) {}
    MapLevelSelect& levels() { return *screen.Shell().mMapLevelSelect; }
    // Goes the way a user does: focus the field, type, press Return, click Read. The field may
    // still show the level label, so it is emptied first to leave just the typed text, and one
    // frame runs so the queued text arrives before Return.
    void typeLevel(const std::string& text) {
        screen.Click(kLevelField);
        auto* field = levels().mLevelInput.get();
        field->setText("");
        screen.player->input().queueText(text);
        screen.Frames(1);
        screen.Key(lk::Key::Return);
        screen.Click(kRead);
    }
    EditorScreen screen;
};

TEST_F(EditorShellTest, TheGridHasNinetyNamedCellsWithColliders) {
    ASSERT_TRUE(screen.Open());
    const auto& cells = screen.Shell().mMapGridList;
    ASSERT_EQ(cells.size(), 90u);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        ASSERT_TRUE(cells[i]);
        // The index counts from 1 while the list counts from 0: cells[0] holds 1 and cells[89]
        // holds 90. The object's name carries the same number.
        EXPECT_EQ(cells[i]->mIndex, static_cast<int>(i + 1));
        EXPECT_EQ(cells[i]->sceneObject()->name(), std::to_string(i + 1));
    }
    // The first cell is the top left corner and the last the bottom right. The corners fit 9
    // columns 132 apart and 10 rows 192 apart: -528 + 8 * 132 = 528 and 864 - 9 * 192 = -864.
    EXPECT_EQ(cells[0]->transform()->position(), (lk::Vec3{-528, 864, 0}));
    EXPECT_EQ(cells[89]->transform()->position(), (lk::Vec3{528, -864, 0}));
}

TEST(EditorStart, TheLastEditLevelDecidesWhichLevelOpens) {
    // Pairs of the stored number and the level that must open. Numbers below 1 fall back to level
    // 1, and others are taken as they are. Each pass builds its own screen, and the preference is
    // set before Open, where it is read.
    for (auto [stored, opened] : {std::pair{0, 1}, {1, 1}, {-5, 1}, {57, 57}}) {
        EditorScreen screen{stdfs::path()};
        screen.prefs->setInt("LastEditLevel", stored);
        ASSERT_TRUE(screen.Open());
        ASSERT_TRUE(screen.Shell().mCurLevelData);
        EXPECT_EQ(screen.Shell().mCurLevelData->mLevelId, opened) << stored;
    }
    // Here the test stores no preference; the number handed to Open picks the level.
    EditorScreen fresh{stdfs::path()};
    ASSERT_TRUE(fresh.Open(4)) << "--level 4";
    EXPECT_EQ(fresh.Shell().mCurLevelData->mLevelId, 4);
}

TEST_F(EditorShellTest, ReadingTheOpenLevelKeepsEditsAndTheLevelFieldShowsTheLabel) {
    ASSERT_TRUE(screen.Open());
    EXPECT_EQ(levels().mCurLevel->text(), "当前关卡: 1");
    EXPECT_EQ(levels().mLevelInput->text(), "当前关卡: 1");
    screen.Click(kRead); // the label's text is no number
    EXPECT_TRUE(screen.logs.contains(lk::log::Level::Error, "format error: the level field"));
    // The new road and the typed start SP are unsaved edits that a reload would wipe, so finding
    // both after reading level 1 again shows that nothing was reloaded.
    screen.Click(kNewRoad);
    screen.Type(*levels().mSpInput, "420");
    typeLevel("1");
    EXPECT_EQ(screen.Roads().GetRoadCount(), 1) << "level 1 is open: nothing reloaded";
    EXPECT_EQ(levels().mSpInput->text(), "420") << "nor the start SP typed";
    // Numbers below 1 are no levels: after 0 and -3, level 1 is still the open one.
    typeLevel("0");
    typeLevel("-3");
    EXPECT_EQ(screen.Shell().mCurLevelData->mLevelId, 1);
    // A different number does replace the record. The road goes with level 1, and the undo history
    // must go too, or an undo would apply level 1's steps to level 12.
    typeLevel("12");
    EXPECT_EQ(screen.Shell().mCurLevelData->mLevelId, 12);
    EXPECT_EQ(screen.Roads().GetRoadCount(), 0);
    EXPECT_FALSE(screen.Shell().History().CanUndo()) << "another level clears the history";
    EXPECT_NE(screen.Shell().StatusText().find("Level 12 is new"), std::string::npos);
}

TEST_F(EditorShellTest, FailedSavesWriteNothingAndKeepTheLastEditLevel) {
    ASSERT_TRUE(screen.Open());
    // Set after Open, so 9 has no part in choosing the level. It is a marker: a failed save must
    // leave it at 9, and the one that succeeds at the end turns it into 1.
    screen.prefs->setInt("LastEditLevel", 9);
    screen.Click(kNewRoad);
    levels().mSpInput->setText("");
    screen.Click(kSave);
    EXPECT_FALSE(stdfs::exists(screen.LevelPath(1)));
    EXPECT_EQ(screen.prefs->getInt("LastEditLevel"), 9);
    EXPECT_TRUE(screen.logs.contains(lk::log::Level::Error, "the start SP field"));
    EXPECT_NE(screen.Shell().StatusText().find("Level 1 *  |  Not saved"), std::string::npos)
        << screen.Shell().StatusText();

    // A folder that cannot be made (a file stands where it would go).
    levels().mSpInput->setText("250");
    // Level 1 is stored in the folder called 200. With a plain file of that name there, the folder
    // cannot be created, whatever rights the test runs with.
    writeText(screen.project / "Assets/AssetBundle/LevelData/200", "in the way");
    screen.Click(kSave);
    EXPECT_EQ(screen.prefs->getInt("LastEditLevel"), 9);
    EXPECT_NE(screen.Shell().StatusText().find("Not saved: level 1 was not saved"),
              std::string::npos)
        << screen.Shell().StatusText();
    // Once the obstacle is gone, the same click saves without anything being typed or drawn again:
    // the failed attempts kept the road and the start SP of 250 in the editor.
    stdfs::remove(screen.project / "Assets/AssetBundle/LevelData/200");
    screen.Click(kSave);
    EXPECT_EQ(screen.prefs->getInt("LastEditLevel"), 1);
    EXPECT_FALSE(screen.Shell().History().HasUnsavedChanges());
    auto saved = LevelFile::Load(screen.project, 1);
    ASSERT_TRUE(saved && saved->has_value());
    EXPECT_EQ((*saved)->mStartSp, 250);
    EXPECT_EQ((*saved)->mRoad.size(), 1u);
}

TEST_F(EditorShellTest, AFileThatDoesNotParseIsRefusedAndKeptBesideTheNextSave) {
    // The text stops in the middle of a road node. It is used for two levels because the paths
    // differ: level 1 is read when the editor opens, level 2 while another level is already open.
    const std::string broken = "{\"mLevelId\":1,\"mRoad\":[[{\"x\":";
    writeText(LevelFile::PathIn(screen.project, 1), broken);
    writeText(LevelFile::PathIn(screen.project, 2), broken);
    ASSERT_TRUE(screen.Open());
    ASSERT_TRUE(screen.Shell().mCurLevelData) << "a new record stands in at start";
    EXPECT_EQ(screen.Shell().mCurLevelData->mLevelId, 1);
    EXPECT_TRUE(screen.logs.contains(lk::log::Level::Error, "level 1 was not opened"));
    EXPECT_NE(screen.Shell().StatusText().find("could not be read"), std::string::npos);

    screen.Click(kNewRoad);
    // At start a new record had to stand in because nothing was open. Now there is an open level,
    // so a refused read must leave both it and its unsaved road alone.
    screen.Shell().ReadLevel(2);
    EXPECT_EQ(screen.Shell().mCurLevelData->mLevelId, 1) << "the open level stays";
    EXPECT_EQ(screen.Roads().GetRoadCount(), 1) << "with its edits";

    screen.Click(kSave);
    auto kept = lk::fs::readFile(LevelFile::PathIn(screen.project, 1).string() + ".bak");
    ASSERT_TRUE(kept) << "the broken file is kept";
    EXPECT_EQ(*kept, broken);
    auto saved = LevelFile::Load(screen.project, 1);
    ASSERT_TRUE(saved && saved->has_value());
    EXPECT_EQ((*saved)->mRoad.size(), 1u);
}

TEST_F(EditorShellTest, ChecksReportToTheProblemsPanelAndErrorsStopTheSave) {
    ASSERT_TRUE(screen.Open());
    // The rule gets the record about to be saved and appends its findings. Without a road it adds
    // an error and a warning, shown in that order; with one it adds just the warning. That lets
    // one rule show both outcomes of a save.
    screen.Shell().AddCheckRule([](const LevelData& level, std::vector<LevelProblem>& out) {
        if (level.mRoad.empty()) {
            out.push_back({LevelProblem::Severity::Error, "the level has no road"});
        }
        out.push_back({LevelProblem::Severity::Warning, "no tower beds"});
    });
    screen.Click(kSave);
    EXPECT_FALSE(stdfs::exists(screen.LevelPath(1)));
    ASSERT_TRUE(screen.Shell().mProblemsPanel->activeSelf());
    EXPECT_EQ(screen.Shell().mProblemsText->text(),
              "error: the level has no road\nwarning: no tower beds");

    // The road removes the error, so this save goes through. The panel text is replaced, not
    // extended: the error line from the first attempt is gone.
    screen.Click(kNewRoad);
    screen.Click(kSave);
    EXPECT_TRUE(stdfs::exists(screen.LevelPath(1))) << "a warning does not stop it";
    EXPECT_EQ(screen.Shell().mProblemsText->text(), "warning: no tower beds");
}

TEST_F(EditorShellTest, TheLevelRulesShowTheirFindingsAndTheSaveGoesAhead) {
    // The record carries four problems: a negative start SP, a first turn without waves, a wave
    // sent to road 3 of a level with one road, and a tower bed at x 700, beyond the map's edge at
    // 594.
    LevelData level = LevelFile::NewLevel(1);
    level.mStartSp = -5;
    level.mRoad = {{{-100, 0, 1, 0}, {100, 0, 0, 0}}};
    level.mMonster = {{10, {}}, {10, {{1, 3, "slime", 2, 5, 0, 1, 1}}}};
    level.mSceneNodes = {
        {"Assets/Art/TowerBed/bed.png", SceneNodeType::TowerBed, 700, 0, 96, 64, false}};
    ASSERT_TRUE(LevelFile::Save(screen.project, level));
    ASSERT_TRUE(screen.Open());
    // Opening a level with problems does not bring up the panel; the click on Save below does.
    EXPECT_FALSE(screen.Shell().mProblemsPanel->activeSelf());

    screen.Click(kSave);
    auto saved = LevelFile::Load(screen.project, 1);
    ASSERT_TRUE(saved && saved->has_value()) << "the rules' findings do not stop a save";
    EXPECT_EQ((*saved)->mStartSp, -5);
    ASSERT_EQ(screen.Shell().Problems().size(), 4u);
    ASSERT_TRUE(screen.Shell().mProblemsPanel->activeSelf());
    // The panel has room for two findings and a line counting the rest: 4 - 2 = 2 more. The bed's
    // warning is among those left out, so it is looked for in the log instead.
    EXPECT_EQ(screen.Shell().mProblemsText->text(),
              "warning: start SP (mStartSp): is -5; a level starts with 0 SP or more\n"
              "warning: turn 1 (mMonster[0]): has no waves\n"
              "… and 2 more (the log lists them all)");
    EXPECT_NE(screen.Shell().StatusText().find("Saved level 1 to Assets/AssetBundle/LevelData/"
                                               "200/1.json (4 problems: see the panel)"),
              std::string::npos)
        << screen.Shell().StatusText();
    EXPECT_TRUE(screen.logs.contains(lk::log::Level::Warning,
                                     "level 1: warning: tower bed 1, item 1 (mSceneNodes[0]) at "
                                     "(700, 0): is outside the map"))
        << screen.logs.dump();

    // Another level: the panel no longer speaks of level 1.
    screen.Shell().ReadLevel(2);
    EXPECT_FALSE(screen.Shell().mProblemsPanel->activeSelf());
    EXPECT_TRUE(screen.Shell().Problems().empty());
}

TEST_F(EditorShellTest, TheSummaryIsRebuiltEachTimeItIsShown) {
    LevelData level = LevelFile::NewLevel(1);
    // A turn is worth its award plus, for each wave, the monster count times the last number. Turn
    // 1 gives 50 + 10 * 10 = 150, turn 2 gives 20 + 5 * 20 + 10 * 20 = 320, together 470. The
    // start SP is 0, so it adds nothing either way.
    level.mMonster = {{50, {{1, 1, "a", 10, 1, 0, 0.5f, 10}}},
                      {20, {{1, 1, "b", 5, 1, 0, 0.5f, 20}, {2, 1, "c", 10, 1, 0, 0.5f, 20}}}};
    level.mSceneNodes = {
        {"Assets/Art/TowerBed/bed.png", SceneNodeType::TowerBed, 0, 0, 96, 64, false}};
    ASSERT_TRUE(LevelFile::Save(screen.project, level));
    ASSERT_TRUE(screen.Open());
    MapInfoPreview& preview = *screen.Shell().mMapInfoPreview;
    screen.Click(kSummaryTab);
    EXPECT_EQ(preview.mTurn->text(), "2");
    EXPECT_EQ(preview.mTower->text(), "1");
    EXPECT_EQ(preview.mMoney->text(), "470");
    ASSERT_EQ(preview.mTurns.size(), 2u);
    EXPECT_EQ(preview.mTurns[0]->text(), "第1波:150");
    EXPECT_EQ(preview.mTurns[1]->text(), "第2波:320");
    EXPECT_EQ(preview.mEnter->text(), "0");

    // The summary is left and shown again because it is rebuilt on being shown. The new road runs
    // straight from (-100, 0) to (100, 0), which gives one entrance and a length of 200.
    screen.Click(kRoadTab);
    screen.Click(kNewRoad);
    screen.Click(kSummaryTab);
    EXPECT_EQ(preview.mEnter->text(), "1");
    EXPECT_EQ(preview.mRoad->text(), "200");
    EXPECT_EQ(preview.mTurns.size(), 2u) << "old rows replaced, not added to";
}

TEST_F(EditorShellTest, NodeWidgetsKeepTheirOwnRules) {
    ASSERT_TRUE(screen.Open());
    // A grid cell without a picture fades to 0.2 and keeps that through selection.
    MapBgNode& cell = *screen.Shell().mMapGridList[4];
    // Both the shown colour and the remembered one start as opaque white, so the 0.2 seen
    // afterwards can come only from ChangeBg.
    cell.mBg->setColor({1, 1, 1, 1});
    cell.mOrialColor = {1, 1, 1, 1};
    cell.ChangeBg(nullptr);
    EXPECT_EQ(cell.mBg->color(), (lk::Color{1, 1, 1, 0.2f}));
    cell.SetSelect(true);
    // Selecting changes the tint and not the alpha. The yellow is 235 / 255 green and 4 / 255
    // blue; an alpha of 1 here would make a cell without a picture flash up solid.
    EXPECT_EQ(cell.mBg->color(), (lk::Color{1, 0.92156863f, 0.015686275f, 0.2f}));
    cell.SetSelect(false);
    EXPECT_EQ(cell.mBg->color().a, 0.2f);

    // An item stays in the map area, a tower bed does not; neither moves without CanDrag.
    lk::SceneObject* map = screen.Shell().mTowerRoot->sceneObject();
    // adoptChild takes ownership of the object, so the returned pointer is good for as long as the
    // map keeps the child. The Image is added before the widget; for the bed it is also set as mBg
    // by hand below.
    auto make = [&](const char* name) {
        auto* o = map->adoptChild(std::make_unique<lk::SceneObject>(name, true));
        o->addComponent<lk::Image>();
        return o;
    };
    auto* item = make("Item")->addComponent<ImageItem>();
    lk::SceneObject* bedObject = make("Bed");
    auto* bed = bedObject->addComponent<MapTowerNode>();
    bed->mBg = bedObject->getComponent<lk::Image>();
    lk::PointerEventData at;
    // The event carries a screen position, so the map point is converted. (700, -1000) lies
    // outside the map on both axes: the item is held at (594, -960), half of 9 * 132 and half of
    // 10 * 192.
    at.position = EditorScreen::ScreenOf(700, -1000);
    item->OnDrag(at);
    EXPECT_EQ(item->transform()->position(), (lk::Vec3{594, -960, 0}));
    bed->DragNode(at);
    EXPECT_EQ(bed->transform()->position(), (lk::Vec3{0, 0, 0})) << "CanDrag is false at first";
    bed->CanDrag = true;
    bed->DragNode(at);
    // The point went from map to screen and back, so rounding is allowed for. The bed follows the
    // pointer past the edge, which is how a level can come to hold a bed outside the map.
    EXPECT_NEAR(bed->transform()->position().x, 700, 0.01);
    EXPECT_NEAR(bed->transform()->position().y, -1000, 0.01);
    int ends = 0;
    int presses = 0;
    // CanDrag gates the drag callbacks but not the press: a locked item reports no drag end, yet
    // can still be clicked.
    item->CanDrag = false;
    item->DragEndCallBack = [&](ImageItem*) { ++ends; };
    item->ClickDownCallBack = [&](ImageItem*) { ++presses; };
    item->OnDragEnd(at);
    item->OnClickDown(at);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(presses, 1);

    // A copy has no callbacks until its editor sets them.
    bed->OnPressDown = [&](MapTowerNode*) { ++presses; };
    // The original's callback would raise presses to 2 if it came along with the copy. The count
    // is already 1 from the item above and has to stay there.
    auto* copy = lk::instantiate(*bed, map);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->CanDrag) << "plain fields are copied";
    copy->PressDown(at);
    EXPECT_EQ(presses, 1);

    // A road node whose next node has been destroyed draws no arrow.
    screen.Click(kNewRoad);
    MapPathNode* start = screen.Roads().mPathNodes[0].get();
    screen.Frames(1);
    EXPECT_TRUE(start->mLine->enabled());
    // Destroying the end node leaves the start node without a next one. Frames run before the
    // check so that the destruction takes effect and the start node can react by turning its line
    // off.
    lk::destroy(screen.Roads().mEndNode->sceneObject());
    screen.Frames(2);
    EXPECT_FALSE(start->mLine->enabled());
}

} // namespace
} // namespace lumenkite
