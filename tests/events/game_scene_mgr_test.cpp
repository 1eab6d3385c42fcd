#include "core/GameContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "support/BusFixture.h"

#include <gmock/gmock.h>
#include <map>
#include <optional>
#include <stdexcept>

using namespace lumenkite;
using namespace lumenkite::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class GameSceneMgrTest : public SceneBusTest {
protected:
    GameSceneMgrTest() : scenes(*GameSceneMgr::Instance()) {
        for (const char* name : {"Menu", "Level", "Hud"}) {
            std::string n = name;
            engine().registerScene(n, [this, n](lk::Scene& s) {
                ++builds[n];
                s.adopt(std::make_unique<lk::SceneObject>(n + "Root"));
            });
        }
        scenes.Init();
        bus.Regist(SceneEvent::LoadFinish, MsgCallback([this](const MsgParams* p) {
                       finished.push_back(p->at(0).isNone()
                                              ? std::nullopt
                                              : std::optional<std::string>(p->at(0).asString()));
                   }));
    }

    lk::SceneManager& engine() { return player.scenes(); }
    std::string active() { return engine().activeScene()->name(); }
    void requestLoad(const char* name) { bus.Notify("SceneEvent", "LoadScene", MsgParams{name}); }

    GameSceneMgr& scenes;
    std::map<std::string, int> builds;
    // The argument of every LoadFinish: the scene name it carried, or none.
    std::vector<std::optional<std::string>> finished;
};

TEST_F(GameSceneMgrTest, TheLoadEventLoadsInSingleModeAndAnnouncesTheUnsetCurrentScene) {
    EXPECT_TRUE(scenes.IsInited());
    EXPECT_EQ(scenes.mCurScene, std::nullopt);
    engine().loadScene("Hud", lk::LoadSceneMode::Additive);

    requestLoad("Level");
    EXPECT_EQ(active(), "Level");
    EXPECT_EQ(engine().sceneCount(), 1u) << "single mode replaces every loaded scene";
    EXPECT_EQ(scenes.mSceneState, SceneState::Finish);
    EXPECT_THAT(finished, ElementsAre(std::nullopt));

    requestLoad("Level");
    EXPECT_EQ(builds["Level"], 2) << "nothing sets mCurScene, so the same name loads again";
    EXPECT_THAT(finished, ElementsAre(std::nullopt, std::nullopt));
}

TEST_F(GameSceneMgrTest, ARequestForTheCurrentSceneLoadsNothingButStillAnnounces) {
    scenes.LoadScene(std::string("Menu"));
    scenes.mCurScene = "Menu";
    scenes.mSceneState = SceneState::None;

    requestLoad("Menu");
    EXPECT_EQ(builds["Menu"], 1);
    EXPECT_EQ(scenes.mSceneState, SceneState::None) << "a skipped load leaves the state";
    requestLoad("Level");
    EXPECT_EQ(active(), "Level");
    EXPECT_EQ(scenes.mSceneState, SceneState::Finish);
    EXPECT_THAT(finished, ElementsAre(std::nullopt, "Menu", "Menu"));
}

TEST_F(GameSceneMgrTest, AnUnknownSceneIsLeftToTheEngineAndStillAnnounced) {
    requestLoad("Nowhere");
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "Nowhere")) << logs.dump();
    EXPECT_THAT(finished, ElementsAre(std::nullopt));
}

TEST_F(GameSceneMgrTest, ALoadEventWithoutANameDoesNothingOrFailsBackToThePublisher) {
    bus.Notify("SceneEvent", "LoadScene");
    bus.Notify(SceneEvent::LoadScene);
    EXPECT_THAT(finished, IsEmpty()) << "no argument array: nothing";
    EXPECT_EQ(scenes.mSceneState, SceneState::None);

    EXPECT_THROW(bus.Notify("SceneEvent", "LoadScene", MsgParams{}), std::invalid_argument);
    EXPECT_THROW(bus.Notify("SceneEvent", "LoadScene", MsgParams{42}), std::invalid_argument);
    EXPECT_THAT(finished, IsEmpty());
    EXPECT_THAT(builds, IsEmpty());
}

TEST_F(GameSceneMgrTest, AnAdditiveAsyncLoadCanBeMadeActiveOnceDone) {
    scenes.LoadScene(std::string("Menu"));
    scenes.LoadSceneAsyAdd("Hud");
    EXPECT_EQ(engine().getSceneByName("Hud"), nullptr) << "not within the call";
    for (int i = 0; i < 10 && engine().getSceneByName("Hud") == nullptr; ++i) {
        frames(1);
    }
    ASSERT_NE(engine().getSceneByName("Hud"), nullptr);
    EXPECT_EQ(active(), "Menu");

    scenes.SetSceneActive("Hud");
    EXPECT_EQ(active(), "Hud");
    EXPECT_EQ(engine().sceneCount(), 2u);
    EXPECT_THAT(finished, ElementsAre(std::nullopt)) << "only the synchronous load announces";
}

TEST_F(GameSceneMgrTest, SynchronousAddMergeUnloadAndAsyncSingleGoStraightToTheEngine) {
    scenes.LoadScene(std::string("Menu"));
    scenes.LoadSceneSynAdd("Level");
    EXPECT_EQ(engine().sceneCount(), 2u);
    scenes.MergeScene("Level", "Menu");
    EXPECT_EQ(engine().sceneCount(), 1u);
    EXPECT_EQ(engine().getSceneByName("Menu")->rootObjects().back()->name(), "LevelRoot")
        << "Level's objects moved into Menu";

    scenes.LoadSceneSynAdd("Hud");
    scenes.UnLoadScene("Hud");
    frames(2);
    EXPECT_EQ(engine().getSceneByName("Hud"), nullptr);

    scenes.LoadSceneAsy("Level");
    for (int i = 0; i < 10 && active() != "Level"; ++i) {
        frames(1);
    }
    EXPECT_EQ(active(), "Level");
    EXPECT_EQ(engine().sceneCount(), 1u);
    EXPECT_THAT(finished, ElementsAre(std::nullopt));
    EXPECT_EQ(scenes.mCurScene, std::nullopt);
}

TEST_F(SceneBusTest, TheRuntimeInitialisesTheBusAndTheSceneManagerInTurn) {
    player.scenes().registerScene("Level", [](lk::Scene&) {});
    GameContext context;
    context.Registe(MsgMgr::Instance());
    context.Registe(GameSceneMgr::Instance());
    context.Start();
    frames(1);
    bus.Notify("SceneEvent", "LoadScene", MsgParams{"Level"});
    EXPECT_NE(player.scenes().activeScene()->name(), "Level") << "not subscribed before its turn";

    frames(2);
    EXPECT_TRUE(context.allInit);
    bus.Notify("SceneEvent", "LoadScene", MsgParams{"Level"});
    EXPECT_EQ(player.scenes().activeScene()->name(), "Level");
    auto* bridge = context.mBridge->get();
    EXPECT_NE(bridge, nullptr) << "the runtime's object survives the scene change";
}

} // namespace
