/*
 * Checks the component that starts the game: it corrects the language when it is created, makes
 * the runtime with its five modules in the first frame, and ends it on exit and on destruction. It
 * also answers sprite atlas requests through the resource manager and switches to a debug scene on
 * a key. The modules are process-wide singletons, so the fixture resets them before each test and
 * the key test resets two of them between its rounds. Tests that need their own back-end or
 * resource store install it before the component is created.
 */
#include "common/StubLoader.h"
#include "core/GameDefine.h"
#include "core/GameMainLogic.h"
#include "core/ProjectSetting.h"
#include "engine/assets/ResourceStore.h"
#include "engine/log/Log.h"
#include "engine/object/Handle.h"
#include "engine/player/Player.h"
#include "engine/scene/Scene.h"
#include "events/GameSceneMgr.h"
#include "events/MsgMgr.h"
#include "resources/ResMgr.h"
#include "resources/loaders/InstancingLoader.h"
#include "script/LuaMgr.h"
#include "tables/TableMgr.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace lumenkite;
using lk::app::SystemLanguage;

namespace {

class GameMainLogicTest : public ::testing::Test {
protected:
    // Runs after the log capture and the player have been constructed. Without the reset, modules
    // used by an earlier test would enter this one with their old state.
    GameMainLogicTest() {
        test::resetRuntimeModules();
        GameDefine::SetCurrentLanguage(SystemLanguage::English);
    }
    ~GameMainLogicTest() override { GameDefine::ResetForTests(); }

    // The start scene's two components.
    GameMainLogic* addMain() {
        lk::SceneObject* main = lk::SceneObject::create("Main");
        main->addComponent<ProjectSetting>();
        return main->addComponent<GameMainLogic>();
    }

    lk::log::Capture logs;
    lk::Player player{std::make_unique<lk::SimulatedClock>(0.5)};
};

TEST_F(GameMainLogicTest, FixesUpPlainChineseWhenCreated) {
    struct Case {
        SystemLanguage device, expected;
    };
    for (Case c : {Case{SystemLanguage::Chinese, SystemLanguage::ChineseSimplified},
                   Case{SystemLanguage::ChineseTraditional, SystemLanguage::ChineseTraditional},
                   Case{SystemLanguage::English, SystemLanguage::English}}) {
        // Set before addMain(), because the correction happens while the component is being added,
        // without a frame step. Only plain Chinese changes; the other two cases must come out as
        // they went in.
        GameDefine::SetCurrentLanguage(c.device);
        GameMainLogic* main = addMain();
        EXPECT_EQ(GameDefine::CurrentLanguage(), c.expected) << lk::app::toString(c.device);
        EXPECT_TRUE(GameMainLogic::isApplicationRuning);
        // Immediate destruction, so the flag can be checked without a step and the next round
        // starts without this object.
        player.destroyImmediate(*main->sceneObject());
        EXPECT_FALSE(GameMainLogic::isApplicationRuning);
    }
}

TEST_F(GameMainLogicTest, StartsTheRuntimeWithTheModulesInOrderAndSurvives) {
    GameMainLogic* main = addMain();
    lk::Handle<GameMainLogic> handle(main);
    EXPECT_EQ(main->mContent, nullptr) << "the runtime is made before the first frame";
    player.step();
    ASSERT_NE(main->mContent, nullptr);
    EXPECT_TRUE(main->mContent->isPlaying);
    const std::list<IModule*>& modules = main->mContent->moduleList;
    // The order is part of the contract: the init chain follows the list, so each manager can
    // count on those before it being ready.
    EXPECT_EQ(modules,
              (std::list<IModule*>{MsgMgr::Instance(), ResMgr::Instance(), TableMgr::Instance(),
                                   GameSceneMgr::Instance(), LuaMgr::Instance()}));
    EXPECT_EQ(main->sceneObject()->scene(), &player.scenes().survivorScene());
    ASSERT_NE(lk::SceneObject::find("GameContext"), nullptr);

    // Five Init frames and one more to find the last module ready fit into the seven steps made by
    // now.
    player.run(6); // one module's Init per frame, then the chain is complete
    EXPECT_TRUE(main->mContent->allInit);

    player.scenes().registerScene("Other", [](lk::Scene&) {});
    player.scenes().loadScene("Other");
    player.step();
    EXPECT_TRUE(handle) << "the main component outlives scene changes";
}

// Stands in for a back-end: serves one atlas and records what was asked.
class AtlasBackEnd final : public test::StubLoader {
public:
    using StubLoader::LoadAsset;
    std::shared_ptr<lk::SpriteAtlas> atlas = std::make_shared<lk::SpriteAtlas>(
        "Assets/AssetBundle/Atlas/ui_common.spriteatlas", std::vector<std::string>{"btn"});
    // Grows with each request, including those that are answered with null, so a test can see
    // lookups that failed.
    std::vector<std::string> asked;

    std::shared_ptr<lk::Asset> LoadAsset(const std::string& path,
                                         const lk::RecordDesc& type) override {
        asked.push_back(path);
        // Both must fit: the exact path, and a requested type that the atlas class derives from.
        // Anything else reads as a missing asset.
        return path == atlas->assetPath() && atlas->classDesc().derivesFrom(type) ? atlas : nullptr;
    }
};

TEST_F(GameMainLogicTest, AnswersAtlasRequestsThroughTheResourceManager) {
    auto backEnd = std::make_unique<AtlasBackEnd>();
    // Ownership moves to ResMgr on the next line; this pointer and the reference to asked below
    // hold only while ResMgr keeps the loader.
    AtlasBackEnd* loader = backEnd.get();
    ResMgr::Instance()->mResLoader = std::move(backEnd);
    std::shared_ptr<lk::SpriteAtlas> atlas = loader->atlas;
    const std::vector<std::string>& asked = loader->asked;
    addMain();
    player.step();

    std::vector<std::shared_ptr<lk::SpriteAtlas>> delivered;
    auto deliver = [&](std::shared_ptr<lk::SpriteAtlas> a) { delivered.push_back(std::move(a)); };
    // The handler turns the bare name into a path: "ui_common" becomes
    // "Assets/AssetBundle/Atlas/ui_common.spriteatlas". The result is true for the missing atlas
    // as well, so it tells that the request was answered, not that an atlas was found.
    EXPECT_TRUE(lk::SpriteAtlasRequests::request("ui_common", deliver));
    EXPECT_TRUE(lk::SpriteAtlasRequests::request("missing", deliver));
    EXPECT_EQ(asked, (std::vector<std::string>{"Assets/AssetBundle/Atlas/ui_common.spriteatlas",
                                               "Assets/AssetBundle/Atlas/missing.spriteatlas"}));
    // No step lies between the requests and this check, so the callbacks must have run within
    // request().
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0], atlas);
    EXPECT_EQ(delivered[1], nullptr) << "a missing atlas still reaches the callback, as none";
    EXPECT_TRUE(logs.contains(lk::log::Level::Info,
                              "加载图集  Assets/AssetBundle/Atlas/ui_common.spriteatlas"));
}

TEST_F(GameMainLogicTest, F8AloneMakesTheDebugSceneActive) {
    player.scenes().registerScene("01", [](lk::Scene&) {});
    struct Case {
        std::vector<lk::Key> released;
        bool switches;
    };
    // F8 together with F9 or F10 must not switch, so each case presses its keys in one frame and
    // releases them together in a later one.
    for (const Case& c : {Case{{lk::Key::F8, lk::Key::F9}, false},
                          Case{{lk::Key::F8, lk::Key::F10}, false}, Case{{lk::Key::F8}, true}}) {
        lk::Scene* before = player.scenes().activeScene();
        addMain();
        // Additive, so the scene is loaded but not active, and only the key can make it so.
        player.scenes().loadScene("01", lk::LoadSceneMode::Additive);
        player.step();
        for (lk::Key k : c.released) {
            player.input().queueKeyDown(k);
        }
        player.step();
        for (lk::Key k : c.released) {
            player.input().queueKeyUp(k);
        }
        player.step();
        lk::Scene* active = player.scenes().activeScene();
        EXPECT_EQ(active->name() == "01", c.switches) << c.released.size() << " keys";
        // Makes the earlier scene active again before "01" is unloaded, so that the next round
        // does not begin from the debug scene.
        if (active != before) {
            player.scenes().setActiveScene(before);
        }
        player.destroyImmediate(*lk::SceneObject::find("Main"));
        player.scenes().unloadSceneAsync("01");
        player.step();
        // The next round creates the main component again in the same player and needs new
        // instances of these two.
        MsgMgr::ResetForTesting();
        GameSceneMgr::ResetForTesting();
    }
}

TEST_F(GameMainLogicTest, ExitThenDestroyEndsTheRuntimeTwiceWithoutFailing) {
    // A project with an entry script, so that the Lua host is up too when the runtime ends.
    const std::filesystem::path project =
        std::filesystem::path(::testing::TempDir()) / "game_main_logic_exit";
    std::filesystem::create_directories(project / "Assets/Resources");
    std::ofstream(project / "Assets/Resources/MainLogic.lua") << "function Update() end\n";
    lk::ResourceStore store(project);
    // Set before the first frame, so the store is in place when the Lua host looks for its entry
    // script.
    lk::ResourceStore::setCurrent(&store);

    GameMainLogic* main = addMain();
    player.run(6);
    EXPECT_TRUE(LuaMgr::Instance()->IsInited());
    // Ends the runtime for the first time; destroying the object below ends it again, which must
    // log no error.
    main->GameExit();
    EXPECT_FALSE(main->mContent->isPlaying);
    player.destroy(*main->sceneObject());
    player.step();
    EXPECT_FALSE(GameMainLogic::isApplicationRuning);
    // Dispose takes back what Init did, so a disposed Lua host reports itself as not initialised.
    EXPECT_FALSE(LuaMgr::Instance()->IsInited());
    EXPECT_EQ(logs.count(lk::log::Level::Error), 0u) << logs.dump();
    // The store is a local of this test, and the global pointer must not outlive it.
    lk::ResourceStore::setCurrent(nullptr);
}

} // namespace
