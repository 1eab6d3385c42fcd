/*
 * Checks the life of a game context from registration through Start and End to its destruction.
 * Start makes a scene object with a bridge component that outlives scene changes and passes the
 * player's frames on to the modules. End disposes the modules but leaves the bridge driving them,
 * and destroying the context removes the bridge object. Registration is closed between Start and
 * End, while removal stays possible.
 */
#include "core/MonoBridge.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "support/RuntimeFixture.h"

#include <gmock/gmock.h>

using namespace lumenkite;
using namespace lumenkite::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Looks only at root objects of the scene that holds the survivors, so a second bridge object made
// by mistake would show as a second entry.
std::vector<lk::SceneObject*> survivorsNamed(lk::Player& player, const std::string& name) {
    std::vector<lk::SceneObject*> out;
    for (lk::SceneObject* root : player.scenes().survivorScene().rootObjects()) {
        if (root->name() == name) {
            out.push_back(root);
        }
    }
    return out;
}

// Keeps journal order and frame numbers, so the result shows the order of disposal as well as
// repeats.
std::vector<std::string> disposals(const Journal& journal) {
    std::vector<std::string> out;
    for (const auto& line : journal) {
        if (line.ends_with(".Dispose")) {
            out.push_back(line);
        }
    }
    return out;
}

TEST_F(RuntimeTest, StartMakesOneSurvivingBridgeObjectAndASecondStartIsIgnored) {
    module("A");
    context.Start();
    // Taken before the second Start, so that a replaced bridge would differ from this handle.
    lk::Handle<MonoBridge> bridge = context.mBridge;
    context.Start();

    auto objects = survivorsNamed(player, "GameContext");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->getComponent<MonoBridge>(), bridge.get());
    EXPECT_EQ(context.mBridge.get(), bridge);
    EXPECT_FALSE(bridge->OnAwake);
    EXPECT_FALSE(bridge->OnStart);

    player.scenes().registerScene("Level", [](lk::Scene&) {});
    player.scenes().loadScene("Level");
    frames(2);
    EXPECT_NE(bridge.get(), nullptr) << "the bridge survives scene changes";
    EXPECT_THAT(journal, ::testing::Contains("2:A.Update"));
    EXPECT_THAT(journal, ::testing::Contains("1:A.Init")) << "Init once, not once per Start";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "1:A.Init"), 1);
}

TEST_F(RuntimeTest, EndDisposesEveryModuleEachTimeAndOnlyAfterStart) {
    module("A");
    module("B");
    context.End();
    EXPECT_THAT(journal, IsEmpty()) << "End before Start does nothing";
    // No bridge has been made yet, so the handle carries the id that stands for no object.
    EXPECT_EQ(context.mBridge->id(), lk::kNoObject);

    context.Start();
    frames(1);
    journal.clear();
    context.End();
    EXPECT_FALSE(context.isPlaying);
    // isPlaying is already false here, yet the modules are disposed again: a module's Dispose must
    // bear being called twice.
    context.End();
    EXPECT_THAT(disposals(journal),
                ElementsAre("1:A.Dispose", "1:B.Dispose", "1:A.Dispose", "1:B.Dispose"));

    frames(1);
    EXPECT_THAT(callsIn(2), ::testing::Contains("B.Update"))
        << "disposed modules go on receiving per-frame calls";
}

TEST_F(RuntimeTest, EndDisposesEvenWhenTheBridgeObjectIsAlreadyGone) {
    module("A");
    context.Start();
    frames(1);
    player.destroy(*context.mBridge->get()->sceneObject());
    frames(1);
    // mBridge wraps a handle, so the arrow reaches the handle and its get() gives null once the
    // component is destroyed.
    ASSERT_EQ(context.mBridge->get(), nullptr);

    context.End();
    EXPECT_THAT(disposals(journal), ElementsAre("2:A.Dispose"));
}

TEST_F(RuntimeTest, RegistrationAcceptsEachModuleOnceAndOnlyWhileNotPlaying) {
    Journal unused;
    ScriptedModule a("A", unused), b("B", unused), c("C", unused), d("D", unused);
    const std::list<IModule*> none;
    context.Registe(nullptr);
    context.Registe(&a);
    context.Registe(&b);
    // The second registration of the same module is ignored and does not move it: A stays in
    // front.
    context.Registe(&a);
    EXPECT_THAT(context.moduleList.get(), ElementsAre(&a, &b));

    context.Start();
    context.Registe(&c);
    EXPECT_THAT(context.moduleList.get(), ElementsAre(&a, &b)) << "closed while playing";
    context.UnRegiste(&a);
    // Null and a module that was never registered are both ignored, and B stays in the list.
    context.UnRegiste(nullptr);
    context.UnRegiste(&d);
    EXPECT_THAT(context.moduleList.get(), ElementsAre(&b)) << "removal is allowed at any time";

    context.End();
    context.Registe(&c);
    EXPECT_THAT(context.moduleList.get(), ElementsAre(&b, &c)) << "open again after End";
}

TEST_F(RuntimeTest, ARuntimeThatGoesAwayLeavesNoBridgeCallingIntoIt) {
    auto runtime = std::make_unique<GameContext>();
    Journal calls;
    ScriptedModule a("A", calls);
    runtime->Registe(&a);
    runtime->Start();
    frames(1);
    lk::Handle<MonoBridge> bridge = runtime->mBridge;
    // Destroyed while the player goes on, with the module and its journal still alive to record a
    // late call.
    runtime.reset();

    frames(2);
    EXPECT_EQ(bridge.get(), nullptr) << "its scene object is destroyed with it";
    // No call after frame 1, and no Dispose either: destroying the context without End does not
    // dispose its modules.
    EXPECT_THAT(calls, ElementsAre("1:A.Init", "1:A.Update", "1:A.LateUpdate"));
}

} // namespace
