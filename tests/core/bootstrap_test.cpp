/*
 * Drives a player frame by frame on a simulated clock to check the start-up: the splash scene that
 * loads the start scene behind it, the project settings component, and the language taken from the
 * device. The fixture tests register scenes as builder functions, so they need no scene files. The
 * language test works without a player and puts back the process-wide state it changes.
 */
#include "core/GameDefine.h"
#include "core/ProjectSetting.h"
#include "core/SplashScene.h"
#include "engine/log/Log.h"
#include "engine/object/Handle.h"
#include "engine/player/Player.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace lumenkite;
using lk::app::SystemLanguage;

namespace {

class BootstrapTest : public ::testing::Test {
protected:
    lk::log::Capture logs;
    // Each step moves the clock by 0.5 s, so the splash time after frame n is n * 0.5 s: 2.0 s in
    // frame 4, 2.5 s in frame 5.
    lk::Player player{std::make_unique<lk::SimulatedClock>(0.5)};
};

TEST_F(BootstrapTest, SplashHoldsTheStartSceneUntilTwoAndAHalfSeconds) {
    player.scenes().registerScene(
        "Start", [](lk::Scene& s) { s.adopt(std::make_unique<lk::SceneObject>("StartRoot")); });
    player.scenes().registerScene("Splash", [](lk::Scene& s) {
        s.adopt(std::make_unique<lk::SceneObject>("Splash"))->addComponent<SplashScene>();
    });
    player.scenes().loadScene("Splash");
    // A handle rather than a raw pointer, because the component dies with its scene inside the
    // loop below and the handle then tests false.
    lk::Handle<SplashScene> splash(lk::SceneObject::find("Splash")->getComponent<SplashScene>());

    std::vector<std::int64_t> loadStarted, startShown;
    for (int frame = 1; frame <= 7; ++frame) {
        player.step();
        // The operation is null until the load has begun; the empty() test keeps only the first
        // frame in which it is seen.
        if (splash && splash->mAsyncOperation && loadStarted.empty()) {
            loadStarted.push_back(frame);
        }
        if (startShown.empty() && lk::SceneObject::find("StartRoot") != nullptr) {
            startShown.push_back(frame);
        }
        if (splash && frame == 4) {
            EXPECT_FLOAT_EQ(splash->mCurrentTime, 2.0f);
            EXPECT_FALSE(splash->mAsyncOperation->allowSceneActivation())
                << "activation is held before 2.5 s of splash time";
        }
    }
    // Started at 0.5 s, the wait of 1 s ends in frame 3; 2.5 s of splash time is frame 5.
    EXPECT_EQ(loadStarted, (std::vector<std::int64_t>{3}));
    EXPECT_EQ(startShown, (std::vector<std::int64_t>{5}));
    EXPECT_FALSE(splash) << "the splash component went with its scene";
    EXPECT_EQ(player.scenes().getSceneByName("Splash"), nullptr);
    EXPECT_EQ(player.scenes().activeScene()->name(), "Start");
}

TEST_F(BootstrapTest, ProjectSettingRegistersItselfAndSurvivesSceneChanges) {
    EXPECT_EQ(ProjectSetting::Instance(), nullptr);
    player.scenes().registerScene("Empty", [](lk::Scene&) {});
    auto* settings = lk::SceneObject::create("Settings")->addComponent<ProjectSetting>();
    EXPECT_EQ(ProjectSetting::Instance(), settings);
    EXPECT_EQ(settings->ResLoaderType, ResLoaderType::Rescources);
    EXPECT_FLOAT_EQ(settings->mResCleanTimeDif, 1.0f);
    player.scenes().loadScene("Empty");
    player.step();
    EXPECT_EQ(ProjectSetting::Instance(), settings) << "kept across a single-mode load";
    // The step after this call lets the destruction take effect before Instance() is read again.
    player.destroy(*settings->sceneObject());
    player.step();
    EXPECT_EQ(ProjectSetting::Instance(), nullptr) << "a destroyed component reads as absent";
}

TEST(GameDefineTest, TakesTheDeviceLanguageOnFirstRead) {
    // The language is kept in static state, so a value left by an earlier test would hide the
    // first read.
    GameDefine::ResetForTests();
    lk::app::Application app(".", lk::app::Platform::Desktop, [](const char* name) -> const char* {
        return std::string_view(name) == "LANG" ? "zh_TW.UTF-8" : nullptr;
    });
    lk::app::Application::setCurrent(&app);
    EXPECT_EQ(GameDefine::CurrentLanguage(), SystemLanguage::ChineseTraditional);
    app.setSystemLanguage(SystemLanguage::English);
    EXPECT_EQ(GameDefine::CurrentLanguage(), SystemLanguage::ChineseTraditional)
        << "read once, then kept";
    GameDefine::SetCurrentLanguage(SystemLanguage::French);
    EXPECT_EQ(GameDefine::CurrentLanguage(), SystemLanguage::French);
    // The application is a local of this test, so the global pointer to it must be cleared before
    // it goes out of scope.
    lk::app::Application::setCurrent(nullptr);
    GameDefine::ResetForTests();
}

} // namespace
