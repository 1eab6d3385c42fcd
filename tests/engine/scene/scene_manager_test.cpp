/*
 * Loads, merges and unloads small scenes through the scene manager and checks which objects and
 * scenes remain. Scenes are registered by name with a builder function, and a load runs the
 * builder first and wakes the new objects afterwards. Recorders on the built objects write their
 * wake calls to the journal. Replaced scenes leave the manager at once or on a later frame,
 * depending on the call, but their objects go at the end of a frame, so the tests run frames
 * before they look for them.
 */
#include "engine/scene/Scene.h"
#include "support/PlayerFixture.h"

using namespace lk;
using lk::test::addRecorder;

namespace {

class SceneManagerTest : public lk::test::PlayerTest {
protected:
    // Registers three scenes of the same shape. Loading "Menu" yields a single root named
    // "MenuRoot" with a recorder on it.
    SceneManagerTest() {
        for (const char* name : {"Menu", "Level", "Hud"}) {
            std::string n = name;
            // The name is copied into the closure, because the builder runs at load time, long
            // after the loop variable is gone.
            scenes().registerScene(n, [this, n](Scene& s) {
                // The root is made directly and not with SceneObject::create, which would place it
                // in the active scene. It belongs to no scene until adopt takes ownership.
                auto root = std::make_unique<SceneObject>(n + "Root");
                addRecorder(*root, journal);
                s.adopt(std::move(root));
                // Nothing may wake while the scene is being built.
                built.push_back(n + (journal.empty() ? " built asleep" : " woke early"));
            });
        }
    }
    SceneManager& scenes() { return player.scenes(); }
    // One line for each builder run. The asleep check needs a journal that was empty before the
    // load, so the tests compare this list after a first load only.
    std::vector<std::string> built;
};

TEST_F(SceneManagerTest, SingleLoadReplacesEverythingButSurvivors) {
    SceneObject* keeper = SceneObject::create("Keeper");
    scenes().surviveSceneChanges(*keeper);
    // Held by handle, since the load destroys the object and a raw pointer could not tell.
    Handle<SceneObject> stray(SceneObject::create("Stray"));

    Scene* menu = scenes().loadScene("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(built, (std::vector<std::string>{"Menu built asleep"}));
    EXPECT_EQ(journal, (std::vector<std::string>{"MenuRoot.awake", "MenuRoot.onEnable"}));
    EXPECT_EQ(scenes().activeScene(), menu);
    // The initial scene has been replaced, and the survivor scene is not counted although it holds
    // the keeper.
    EXPECT_EQ(scenes().sceneCount(), 1u);
    frames(1);
    EXPECT_FALSE(stray) << "objects of the replaced scene are gone after the frame";

    Handle<SceneObject> menuRoot(SceneObject::find("MenuRoot"));
    ASSERT_TRUE(menuRoot);
    scenes().loadScene("Level");
    // The scene leaves the lookup by name inside loadScene, while its objects last until the frame
    // has run.
    EXPECT_EQ(scenes().getSceneByName("Menu"), nullptr) << "no longer loaded at once";
    frames(1);
    EXPECT_FALSE(menuRoot);
    EXPECT_NE(SceneObject::find("LevelRoot"), nullptr);
    ASSERT_NE(SceneObject::find("Keeper"), nullptr);
    EXPECT_EQ(keeper->scene(), &scenes().survivorScene());

    // An unknown name yields null and an error naming it.
    EXPECT_EQ(scenes().loadScene("Nowhere"), nullptr);
    EXPECT_TRUE(logs.contains(log::Level::Error, "'Nowhere'"));
}

TEST_F(SceneManagerTest, AdditiveLoadSetActiveMergeAndUnload) {
    Scene* level = scenes().loadScene("Level");
    Scene* hud = scenes().loadScene("Hud", LoadSceneMode::Additive);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(scenes().sceneCount(), 2u);
    EXPECT_EQ(scenes().activeScene(), level) << "an additive load leaves the active scene";
    EXPECT_TRUE(scenes().setActiveScene(hud));
    // New objects go to whichever scene is active, so the switch to Hud decides where this one
    // lands.
    EXPECT_EQ(SceneObject::create("MadeInHud")->scene(), hud);

    // Moves the roots of the first scene into the second and drops the first. Hud was active, so
    // the active role passes to Level, and hud must not be used afterwards.
    EXPECT_TRUE(scenes().mergeScenes(hud, level));
    EXPECT_EQ(scenes().sceneCount(), 1u);
    EXPECT_EQ(scenes().activeScene(), level);
    SceneObject* hudRoot = SceneObject::find("HudRoot");
    ASSERT_NE(hudRoot, nullptr);
    EXPECT_EQ(hudRoot->scene(), level);
    EXPECT_TRUE(hudRoot->activeInHierarchy());

    // With Level as the only scene left, the unload is refused with a null operation. Loading Menu
    // next to it makes the same request succeed.
    EXPECT_EQ(scenes().unloadSceneAsync(level), nullptr) << "the last loaded scene stays";
    scenes().loadScene("Menu", LoadSceneMode::Additive);
    auto op = scenes().unloadSceneAsync("Level");
    ASSERT_NE(op, nullptr);
    EXPECT_NE(scenes().getSceneByName("Level"), nullptr) << "unloads on a later frame";
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(scenes().getSceneByName("Level"), nullptr);
    // Level was the active scene, and the role falls to the one that remains.
    EXPECT_EQ(scenes().activeScene(), scenes().getSceneByName("Menu"));
    // The scene is gone after the first frame, and its objects are looked for after one more.
    // HudRoot goes with Level because the merge moved it there.
    frames(1);
    EXPECT_EQ(SceneObject::find("HudRoot"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadWithHeldActivation) {
    scenes().loadScene("Menu");
    auto op = scenes().loadSceneAsync("Level");
    ASSERT_NE(op, nullptr);
    op->setAllowSceneActivation(false);
    // The limit of ten frames turns a load that never reaches 0.9 into a failed check instead of
    // an endless loop.
    for (int i = 0; i < 10 && op->progress() < 0.9f; ++i) {
        frames(1);
    }
    // Progress stops at 0.9 while activation is held and reaches 1.0 only once the scene is
    // activated.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    frames(3);
    EXPECT_FALSE(op->isDone()) << "held until allowed";
    EXPECT_EQ(SceneObject::find("LevelRoot"), nullptr) << "nothing of it is alive yet";
    // The old scene stays loaded during the hold, so there is no time without a scene.
    EXPECT_NE(scenes().getSceneByName("Menu"), nullptr);

    op->setAllowSceneActivation(true);
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(SceneObject::find("LevelRoot"), nullptr);
    EXPECT_EQ(scenes().activeScene()->name(), "Level");
    EXPECT_EQ(scenes().getSceneByName("Menu"), nullptr);
}

TEST_F(SceneManagerTest, AsyncAdditiveLoadThenSetActive) {
    scenes().loadScene("Menu");
    // Makes the operation finish on its second frame, so it is still open after one frame and done
    // after two.
    player.operations().setCompletionFrames(2);
    auto op = scenes().loadSceneAsync("Hud", LoadSceneMode::Additive);
    frames(1);
    EXPECT_FALSE(op->isDone());
    frames(1);
    ASSERT_TRUE(op->isDone()) << "completes on the frame the test switch names";
    EXPECT_TRUE(scenes().setActiveScene(scenes().getSceneByName("Hud")));
    EXPECT_EQ(scenes().activeScene()->name(), "Hud");
    EXPECT_EQ(scenes().sceneCount(), 2u);
}

TEST_F(SceneManagerTest, SurvivorsMustBeRoots) {
    SceneObject* parent = SceneObject::create("Parent");
    SceneObject* child = SceneObject::create("Child");
    child->setParent(parent);
    scenes().surviveSceneChanges(*child);
    // The warning gives the path from the root, and the child stays in its old scene.
    EXPECT_TRUE(logs.contains(log::Level::Warning, "Parent/Child"));
    EXPECT_NE(child->scene(), &scenes().survivorScene());
}

} // namespace

namespace {

// Moves its object to the survivor scene as soon as it wakes, as settings components do.
class SelfKeeper : public lk::Behaviour {
    LK_CLASS(SelfKeeper, lk::Behaviour)
public:
    // Leaves the loading scene's list of roots while that scene is still waking them.
    void awake() override { lk::Player::get().scenes().surviveSceneChanges(*sceneObject()); }
};

class SceneWakeTest : public lk::test::PlayerTest {};

// Settings is the first root and leaves during its own awake, so Main moves up into its place. A
// walk that simply went on to the next index would skip Main.
TEST_F(SceneWakeTest, ARootThatMovesAwayWhileWakingDoesNotHideTheNextOne) {
    player.scenes().registerScene("Start", [this](lk::Scene& s) {
        s.adopt(std::make_unique<lk::SceneObject>("Settings"))->addComponent<SelfKeeper>();
        auto main = std::make_unique<lk::SceneObject>("Main");
        lk::test::addRecorder(*main, journal);
        auto child = std::make_unique<lk::SceneObject>("Child");
        lk::test::addRecorder(*child, journal);
        // Passes ownership of the child to Main before Main itself is adopted, so the whole tree
        // enters the scene in one step.
        main->adoptChild(std::move(child));
        s.adopt(std::move(main));
    });
    player.scenes().loadScene("Start");
    // The parent is woken and enabled before its child is woken.
    EXPECT_EQ(journal, (std::vector<std::string>{"Main.awake", "Main.onEnable", "Child.awake",
                                                 "Child.onEnable"}));
    EXPECT_EQ(lk::SceneObject::find("Settings")->scene(), &player.scenes().survivorScene());
}

} // namespace
