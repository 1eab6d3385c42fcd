// Boots the demo project headless, as `lumenkite run --fixed-dt 0.0166 --input
// content/demo/Replays/place-tower.replay` does, and reads what the game logged.

#include "common/StubLoader.h"
#include "common/TempFolder.h"
#include "core/SystemClasses.h"
#include "engine/app/Application.h"
#include "engine/assets/ResourceStore.h"
#include "engine/filesystem/FileIO.h"
#include "engine/input/Replay.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/serialize/FileSceneSource.h"
#include "engine/ui/TextLabel.h"
#include "resources/ResMgr.h"
#include "resources/SceneAssetResolver.h"
#include "resources/loaders/EditorLoader.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace lumenkite {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(LK_SOURCE_DIR) / "content/demo";

// The demo's application, classes and resource store, put back in the destructor (also when a
// test stops early).
class DemoGameTest : public ::testing::Test {
protected:
    DemoGameTest() : app(kDemo, lk::app::Platform::Desktop), resources(kDemo) {
        test::resetRuntimeModules();
        app.setSystemLanguage(lk::app::SystemLanguage::English);
        // A per-user folder of its own: the user's real one fills up with the analytics events
        // of every run on the machine, and a full queue warns.
        app.setUserDataFolder(userData.path());
        lk::app::Application::setCurrent(&app);
        lk::registerEngineClasses();
        registerSystemClasses();
        lk::ResourceStore::setCurrent(&resources);
        // The demo loads by project path, as `lumenkite run` does with its "editorAssets".
        EditorLoader::ProjectPathLookup = true;
    }
    ~DemoGameTest() override {
        player.reset();
        EditorLoader::ProjectPathLookup = false;
        lk::ResourceStore::setCurrent(nullptr);
        lk::app::Application::setCurrent(nullptr);
        test::resetRuntimeModules();
    }

    lk::log::Capture logs;
    lk::test::TempFolder userData;
    lk::app::Application app;
    lk::ResourceStore resources;
    SceneAssetResolver sceneAssets; // as the host reads scenes
    std::unique_ptr<lk::Player> player =
        std::make_unique<lk::Player>(std::make_unique<lk::SimulatedClock>(0.0166));
};

TEST_F(DemoGameTest, WavesWalkTheRoadsAndTheReplayPlacesATower) {
    auto text = lk::fs::readFile(kDemo / "Replays/place-tower.replay");
    ASSERT_TRUE(text) << text.error();
    auto events = lk::parseReplay(*text, "place-tower.replay");
    ASSERT_TRUE(events) << events.error();
    lk::ReplayPlayer replay(*player, std::move(*events));
    lk::registerSceneFolder(player->scenes(), kDemo / "Assets/Scenes", &sceneAssets);
    ASSERT_NE(player->scenes().loadScene("Splash"), nullptr);
    // Before the first wave the HUD says how many are coming; then it counts the waves of the
    // whole level as they enter (not the turns).
    player->run(170);
    lk::SceneObject* wave = lk::SceneObject::find("Canvas/Hud/WaveLabel");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->getComponent<lk::TextLabel>()->text(), "3 waves coming");
    player->run(250);

    EXPECT_TRUE(logs.contains(lk::log::Level::Info, "level 1 loaded: 2 roads, 2 turns"))
        << logs.dump();
    EXPECT_TRUE(logs.contains(lk::log::Level::Info, "wave 1: 5 monsters on road 1"));
    EXPECT_TRUE(logs.contains(lk::log::Level::Info, "wave 2: 3 monsters on road 2"));
    EXPECT_TRUE(logs.contains(lk::log::Level::Info, "monster 1 moved to node 2 (0, 700)"));
    EXPECT_EQ(logs.count(lk::log::Level::Error), 0u) << logs.dump();
    EXPECT_EQ(logs.count(lk::log::Level::Warning), 0u) << logs.dump();

    EXPECT_TRUE(logs.contains(lk::log::Level::Info, "roads drawn: 5 strips"));
    EXPECT_TRUE(logs.contains(lk::log::Level::Info,
                              "scenery drawn: 1 theme, 6 plots, 5 decorations below, 2 above"));
    EXPECT_TRUE(
        logs.contains(lk::log::Level::Info, "tower placed: Arrow Tower on bed 1 at (-150, 450)"))
        << logs.dump();
    EXPECT_TRUE(
        logs.contains(lk::log::Level::Info, "tower placed: Cannon Tower on bed 2 at (150, 0)"));
    EXPECT_TRUE(logs.contains(lk::log::Level::Info, "tower bed 3 is locked"));
    EXPECT_TRUE(logs.contains(lk::log::Level::Info, "tutorial: tap tower bed TowerBed1"));
    EXPECT_TRUE(logs.contains(lk::log::Level::Info, "message: This tower bed is locked"));
    EXPECT_TRUE(
        logs.contains(lk::log::Level::Info, "message: Not enough SP: this tower costs 160"));
    EXPECT_TRUE(logs.contains(lk::log::Level::Info, "tower bed 1 already has a tower"));
    EXPECT_TRUE(logs.contains(lk::log::Level::Info, "SP 40")) << "both towers were paid";
    lk::SceneObject* tower = lk::SceneObject::find("Canvas/LevelRoot/Towers/Tower1");
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(wave->getComponent<lk::TextLabel>()->text(), "Wave 2 of 3");
    // The hovered bed shows the range ring of the tower it would take.
    lk::SceneObject* ring = lk::SceneObject::find("Canvas/LevelRoot/Rings/Range4");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->activeInHierarchy());
}

// Nobody builds a tower: the base falls in the second turn, and the game stays lost.
TEST_F(DemoGameTest, WithoutTowersTheBaseFallsAndTheGameStaysLost) {
    lk::registerSceneFolder(player->scenes(), kDemo / "Assets/Scenes", &sceneAssets);
    ASSERT_NE(player->scenes().loadScene("Splash"), nullptr);
    player->run(1500);

    EXPECT_TRUE(logs.contains(lk::log::Level::Info, "defeat: the base has fallen")) << logs.dump();
    EXPECT_TRUE(logs.contains(lk::log::Level::Info, "view: DefeatView")) << logs.dump();
    lk::SceneObject* view = lk::SceneObject::find("Canvas/ResultView(Clone)");
    ASSERT_NE(view, nullptr) << "the defeat view is shown over the game";
    EXPECT_TRUE(view->activeInHierarchy());
    EXPECT_FALSE(logs.contains(lk::log::Level::Info, "victory"));
    EXPECT_FALSE(logs.contains(lk::log::Level::Info, "turn 2 cleared"));
    EXPECT_EQ(logs.count(lk::log::Level::Error), 0u) << logs.dump();
}

} // namespace
} // namespace lumenkite
