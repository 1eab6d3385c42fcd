// The editor driven by a replay file on a copy of the demo, as `lumenkite edit --input` runs
// it: two roads laid out in fast mode with snapping, a node moved and one deleted, the level
// saved; then undo and redo, and the game playing the saved level (`lumenkite run --level 1`).

#include "core/Tools.h"
#include "editor/LevelFile.h"
#include "support/DemoGame.h"
#include "support/EditorScreen.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace lumenkite {
namespace {

using test::EditorScreen;

struct Expected {
    float x, y, dricx, dricy;
};

void expectRoad(const std::vector<RoadNode>& road, const std::vector<Expected>& nodes) {
    ASSERT_EQ(road.size(), nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_FLOAT_EQ(road[i].x, nodes[i].x) << "node " << i;
        EXPECT_FLOAT_EQ(road[i].y, nodes[i].y) << "node " << i;
        EXPECT_EQ(road[i].dricx, nodes[i].dricx) << "node " << i;
        EXPECT_EQ(road[i].dricy, nodes[i].dricy) << "node " << i;
    }
}

TEST(EditorReplay, TwoRoadsSavedUndoneRedoneAndPlayed) {
    EditorScreen screen;
    auto replay = screen.Replay("two-roads.replay");
    ASSERT_TRUE(replay);
    ASSERT_TRUE(screen.Open());
    screen.Frames(45);
    ASSERT_TRUE(replay->finished());

    // The saved file: both roads with their snapped steps; what this screen does not edit yet
    // (start SP, waves, tower beds) as it was.
    auto saved = LevelFile::Load(screen.project, 1);
    ASSERT_TRUE(saved && saved->has_value()) << screen.logs.dump();
    const LevelData& level = **saved;
    ASSERT_EQ(level.mRoad.size(), 2u);
    expectRoad(level.mRoad[0], {{-100, 0, 0, 1}, {-396, 672, 1, -1}, {100, 0, 0, 0}});
    expectRoad(level.mRoad[1], {{528, 864, 0, -1}, {396, 96, -1, 0}, {100, 0, 0, 0}});
    EXPECT_EQ(level.mStartSp, 300);
    EXPECT_EQ(level.mMonster.size(), 2u);
    auto original = LevelFile::Load(EditorScreen::Demo(), 1);
    ASSERT_TRUE(original && original->has_value());
    EXPECT_EQ(level.mSceneNodes.size(), (*original)->mSceneNodes.size());
    EXPECT_EQ(screen.prefs->getInt("LastEditLevel"), 1);

    MapRoadEdit& roads = screen.Roads();
    EXPECT_EQ(roads.GetRoadCount(), 2);
    const float length = std::hypot(296.0f, 672.0f) + std::hypot(496.0f, 672.0f) +
                         std::hypot(132.0f, 768.0f) + std::hypot(296.0f, 96.0f);
    EXPECT_NEAR(roads.GetRoadLength(), length, 0.01);
    EXPECT_FALSE(screen.Shell().History().HasUnsavedChanges());
    EXPECT_NE(screen.Shell().StatusText().find("Saved level 1"), std::string::npos);

    // Ctrl+Z brings B back, a second one puts the start node back where it was made; Ctrl+Y
    // and Ctrl+Shift+Z do both again.
    auto ctrl = [&](lk::Key key, bool shift = false) {
        auto& in = screen.player->input();
        in.queueKeyDown(lk::Key::LeftControl);
        if (shift) {
            in.queueKeyDown(lk::Key::LeftShift);
        }
        screen.Frames(1);
        in.queueKeyDown(key);
        screen.Frames(1);
        in.queueKeyUp(key);
        in.queueKeyUp(lk::Key::LeftShift);
        in.queueKeyUp(lk::Key::LeftControl);
        screen.Frames(1);
    };
    ctrl(lk::Key::Z);
    ASSERT_EQ(roads.Roads()[0].size(), 4u);
    EXPECT_FLOAT_EQ(roads.Roads()[0][2].y, -672);
    EXPECT_TRUE(screen.Shell().History().HasUnsavedChanges());
    ctrl(lk::Key::Z);
    EXPECT_FLOAT_EQ(roads.Roads()[1][0].x, -100) << "the drag is undone";
    ctrl(lk::Key::Y);
    EXPECT_FLOAT_EQ(roads.Roads()[1][0].x, 528);
    ctrl(lk::Key::Z, true);
    EXPECT_EQ(roads.Roads()[0].size(), 3u);
    EXPECT_FALSE(screen.Shell().History().HasUnsavedChanges()) << "back where it was saved";
    EXPECT_EQ(Tools::Serialize(LevelData{1, 0, roads.Roads(), {}, {}}),
              Tools::Serialize(LevelData{1, 0, level.mRoad, {}, {}}));
    EXPECT_EQ(screen.logs.count(lk::log::Level::Error), 0u) << screen.logs.dump();

    // The game on the same copy, told to play level 1: monsters walk the new first road.
    replay.reset();
    const auto game = test::PlayLevel(screen, 1, 420);
    EXPECT_TRUE(test::Logged(game, "level 1 loaded: 2 roads, 2 turns")) << test::Dump(game);
    EXPECT_TRUE(test::Logged(game, "enters at (-100, 0)")) << test::Dump(game);
    EXPECT_TRUE(test::Logged(game, "moved to node 2 (-396, 672)")) << test::Dump(game);
    EXPECT_EQ(
        std::count_if(game.begin(), game.end(),
                      [](const lk::log::Entry& e) { return e.level == lk::log::Level::Error; }),
        0)
        << test::Dump(game);
}

} // namespace
} // namespace lumenkite
