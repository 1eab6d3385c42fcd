// The road editor on the editor screen: fast mode, snapping, connecting, deleting, showing and
// hiding, and what it saves and reads back.

#include "core/Tools.h"
#include "editor/LevelFile.h"
#include "engine/filesystem/FileIO.h"
#include "engine/scene/SceneObject.h"
#include "support/EditorScreen.h"

#include <cmath>
#include <gtest/gtest.h>

namespace lumenkite {
namespace {

using test::EditorScreen;

// Screen points of the road panel's controls at 1600x900.
const lk::Vec2 kNewRoad{690, 630};
const lk::Vec2 kAddNode{880, 630};
const lk::Vec2 kDeleteAll{1070, 630};
const lk::Vec2 kShowRoads{720, 570};
const lk::Vec2 kFastMode{970, 570};
const lk::Vec2 kSnap{1220, 570};
const lk::Vec2 kSave{1470, 785};

// Cell centres: column c, row r from the top-left cell (-528, 864).
lk::Vec2 cellCentre(int c, int r) {
    return {-528.0f + 132.0f * static_cast<float>(c), 864.0f - 192.0f * static_cast<float>(r)};
}
lk::Vec2 onScreen(lk::Vec2 world) {
    return EditorScreen::ScreenOf(world.x, world.y);
}

// The roads as "x,y>x,y>…" lines, one per road.
std::string describe(const std::vector<std::vector<RoadNode>>& roads) {
    std::string out;
    for (const auto& road : roads) {
        for (std::size_t i = 0; i < road.size(); ++i) {
            out += (i ? ">" : "") + std::to_string(std::lround(road[i].x)) + "," +
                   std::to_string(std::lround(road[i].y));
        }
        out += "\n";
    }
    return out;
}

class RoadEditorTest : public ::testing::Test {
protected:
    // An empty project: level 1 opens as a new record.
    RoadEditorTest() : screen(std::filesystem::path()) {}
    void SetUp() override { ASSERT_TRUE(screen.Open()); }
    std::string roads() const { return describe(screen.Roads().Roads()); }
    // A level file of level 1 with these roads, read afresh.
    void load(const std::vector<std::vector<RoadNode>>& roads) {
        LevelData level = LevelFile::NewLevel(2);
        level.mRoad = roads;
        ASSERT_TRUE(LevelFile::Save(screen.project, level));
        screen.Shell().ReadLevel(2);
        screen.Frames(1);
    }

    EditorScreen screen;
};

TEST_F(RoadEditorTest, FastModeOnAnEmptyEditorStartsARoadAndExtendsIt) {
    screen.Click(kFastMode);
    screen.Click(onScreen(cellCentre(2, 3)) + lk::Vec2{5, -4});
    EXPECT_EQ(roads(), "-100,0>-264,288>100,0\n") << "snapped to the cell (Snap is on)";
    screen.Click(onScreen(cellCentre(6, 6)));
    EXPECT_EQ(roads(), "-100,0>-264,288>264,-288>100,0\n");

    // A press and release 0.1 pixel apart is no click.
    auto& in = screen.player->input();
    lk::Vec2 p = onScreen(cellCentre(4, 8));
    in.queueMouseMove(p);
    in.queueMouseButton(lk::MouseButton::Left, true);
    screen.Frames(1);
    in.queueMouseMove(p + lk::Vec2{0.1f, 0});
    in.queueMouseButton(lk::MouseButton::Left, false);
    screen.Frames(1);
    EXPECT_EQ(screen.Roads().mPathNodes.size(), 3u);

    // Without snapping a node takes the pointer's world position; outside the grid nothing.
    screen.Click(kSnap);
    screen.Click(EditorScreen::ScreenOf(10, -20));
    EXPECT_EQ(roads(), "-100,0>-264,288>264,-288>10,-20>100,0\n");
    screen.Click(EditorScreen::ScreenOf(700, 0));
    EXPECT_EQ(screen.Roads().mPathNodes.size(), 4u);
}

TEST_F(RoadEditorTest, NewRoadTwiceSharesTheEndNodeAndAddNodeLinksOnlyInFastMode) {
    screen.Click(kNewRoad);
    screen.Click(kNewRoad);
    EXPECT_EQ(screen.Roads().GetRoadCount(), 2);
    EXPECT_EQ(roads(), "-100,0>100,0\n-100,0>100,0\n");
    screen.Click(kAddNode);
    EXPECT_EQ(screen.Roads().mPathNodes.size(), 3u);
    EXPECT_EQ(roads(), "-100,0>100,0\n-100,0>100,0\n") << "fast mode off: linked to nothing";
    screen.Click(kFastMode);
    screen.Click(kAddNode);
    EXPECT_EQ(roads(), "-100,0>100,0\n-100,0>100,0\n") << "the free node now leads on";
    EXPECT_EQ(screen.Roads().mPathNodes[2]->Next(), screen.Roads().mPathNodes[3].get());
    EXPECT_EQ(screen.Roads().mPathNodes[3]->Next(), screen.Roads().mEndNode.get());
}

TEST_F(RoadEditorTest, ConnectingInsertsAfterTheSelectionAndNeverMakesACircle) {
    // start -> A -> end, and a free node B.
    load({{{-300, 0, 0, 0}, {0, 300, 0, 0}, {300, 0, 0, 0}}});
    screen.Click(kAddNode); // B at (0, 0), linked to nothing
    screen.Click(EditorScreen::ScreenOf(-300, 0));
    screen.ConnectTo(EditorScreen::ScreenOf(0, 0));
    EXPECT_EQ(roads(), "-300,0>0,0>0,300>300,0\n");

    // Refused: a start node, the node itself, and a node already after it (B -> end would
    // make end -> A -> end).
    screen.Click(EditorScreen::ScreenOf(0, 0));
    for (lk::Vec2 target : {lk::Vec2{-300, 0}, lk::Vec2{0, 0}, lk::Vec2{300, 0}}) {
        screen.ConnectTo(EditorScreen::ScreenOf(target.x, target.y));
    }
    EXPECT_EQ(roads(), "-300,0>0,0>0,300>300,0\n");

    // Ctrl+Z undoes the link; a Control release that ends a shortcut connects nothing.
    auto& in = screen.player->input();
    auto chord = [&](lk::Key key) {
        in.queueMouseMove(EditorScreen::ScreenOf(0, 0));
        in.queueKeyDown(lk::Key::LeftControl);
        screen.Frames(1);
        in.queueKeyDown(key);
        screen.Frames(1);
        in.queueKeyUp(key);
        in.queueKeyUp(lk::Key::LeftControl);
        screen.Frames(1);
    };
    chord(lk::Key::Z);
    EXPECT_EQ(roads(), "-300,0>0,300>300,0\n") << "undone";
    screen.Click(EditorScreen::ScreenOf(-300, 0));
    chord(lk::Key::X);
    EXPECT_EQ(roads(), "-300,0>0,300>300,0\n") << "the release after Ctrl+X links nothing";
    screen.ConnectTo(EditorScreen::ScreenOf(0, 0));
    EXPECT_EQ(roads(), "-300,0>0,0>0,300>300,0\n") << "a plain release links";
}

TEST_F(RoadEditorTest, DeletingNodesKeepsTheRestOfTheRoad) {
    load({{{-300, 0, 0, 0}, {-100, 0, 0, 0}, {100, 0, 0, 0}, {300, 0, 0, 0}}});
    screen.Click(EditorScreen::ScreenOf(-100, 0));
    screen.Key(lk::Key::Delete);
    EXPECT_EQ(roads(), "-300,0>100,0>300,0\n");

    // The end node: the road then ends at its last path node, saved with step (0, 0); read back,
    // that entry is the end node again.
    screen.Click(EditorScreen::ScreenOf(300, 0));
    screen.Key(lk::Key::Delete);
    EXPECT_EQ(roads(), "-300,0>100,0\n");
    EXPECT_EQ(screen.Roads().mEndNode.get(), nullptr);
    screen.Click(kSave);
    auto saved = LevelFile::Load(screen.project, 2);
    ASSERT_TRUE(saved && saved->has_value());
    EXPECT_EQ(
        Tools::Serialize((*saved)->mRoad),
        R"([[{"x":-300.0,"y":0.0,"dricx":1.0,"dricy":0.0},{"x":100.0,"y":0.0,"dricx":0.0,"dricy":0.0}]])");
    screen.Shell().ReadLevel(1);
    screen.Shell().ReadLevel(2);
    ASSERT_NE(screen.Roads().mEndNode.get(), nullptr);
    EXPECT_EQ(screen.Roads().mEndNode->transform()->position().x, 100);

    // A start node: its road goes, its nodes stay on the map.
    screen.Click(EditorScreen::ScreenOf(-300, 0));
    screen.Key(lk::Key::Delete);
    EXPECT_EQ(screen.Roads().GetRoadCount(), 0);
    EXPECT_EQ(roads(), "");
    EXPECT_NE(screen.Roads().mEndNode.get(), nullptr);

    // Delete all, then save: no roads, written as an empty array.
    screen.Click(kDeleteAll);
    EXPECT_EQ(screen.Roads().GetRoadLength(), 0);
    screen.Click(kSave);
    auto empty = lk::fs::readFile(screen.LevelPath(2));
    ASSERT_TRUE(empty);
    EXPECT_NE(empty->find("\"mRoad\":[]"), std::string::npos) << *empty;
}

TEST_F(RoadEditorTest, ReadRoadsGiveLengthsSingleEntriesAndOneSharedEndNode) {
    load({{{-100, 0, 0, 0}, {0, 0, 0, 0}, {0, 100, 0, 0}},
          {{50, 50, 0, 0}},
          {{400, 400, 0, 0}, {0, 100, 0, 0}}});
    MapRoadEdit& r = screen.Roads();
    EXPECT_EQ(r.GetRoadCount(), 3);
    EXPECT_EQ(roads(), "-100,0>0,0>0,100\n50,50\n400,400>0,100\n");
    EXPECT_FLOAT_EQ(r.GetRoadLength(), 200 + 500);
    std::vector<std::vector<RoadNode>> saved = r.Roads();
    EXPECT_EQ(Tools::Serialize(saved[1]), R"([{"x":50.0,"y":50.0,"dricx":0.0,"dricy":0.0}])");
    EXPECT_EQ(saved[2][0].dricx, -1) << "towards (0, 100): (-0.8, -0.6) snaps to (-1, -1)";
    EXPECT_EQ(saved[2][0].dricy, -1);
}

TEST_F(RoadEditorTest, DraggedNodesSnapOrStayAndTheirArrowsFollow) {
    load({{{-300, 0, 0, 0}, {300, 0, 0, 0}}});
    MapPathNode* start = screen.Roads().mPathNodes[0].get();
    screen.Frames(1);
    ASSERT_TRUE(start->mLine->enabled());
    lk::Vec2 cell = cellCentre(1, 2);
    screen.Drag(EditorScreen::ScreenOf(-300, 0), onScreen(cell) + lk::Vec2{8, 6});
    EXPECT_EQ(start->transform()->position(), (lk::Vec3{cell.x, cell.y, -60})) << "snapped";
    EXPECT_EQ(start->mLine->positions()[0], start->transform()->position()) << "arrow follows";
    EXPECT_EQ(start->mLine->positions()[1].x, 300);

    screen.Click(kSnap);
    screen.Drag(onScreen(cell), EditorScreen::ScreenOf(-111, 222));
    EXPECT_NEAR(start->transform()->position().x, -111, 0.01) << "dropped where it was let go";
    EXPECT_NEAR(start->transform()->position().y, 222, 0.01);
    EXPECT_EQ(start->transform()->position().z, -60);

    // Hidden roads: nodes hidden, no arrows drawn, new nodes made hidden.
    screen.Click(kShowRoads);
    EXPECT_FALSE(start->sceneObject()->activeSelf());
    screen.Click(kAddNode);
    EXPECT_FALSE(screen.Roads().mPathNodes.back()->sceneObject()->activeSelf());
    screen.Click(kShowRoads);
    EXPECT_TRUE(screen.Roads().mPathNodes.back()->sceneObject()->activeSelf());
}

TEST_F(RoadEditorTest, KeysGoToATextFieldBeingEdited) {
    load({{{-300, 0, 0, 0}, {0, 0, 0, 0}, {300, 0, 0, 0}}});
    screen.Click(EditorScreen::ScreenOf(0, 0));
    screen.Click({1250, 763}); // the start-SP field
    screen.Key(lk::Key::Delete);
    EXPECT_EQ(roads(), "-300,0>0,0>300,0\n") << "Delete edited the field, not the road";
    screen.Key(lk::Key::Return);
    screen.Key(lk::Key::Delete);
    EXPECT_EQ(roads(), "-300,0>300,0\n");
}

} // namespace
} // namespace lumenkite
