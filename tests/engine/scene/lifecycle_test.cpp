/*
 * Drives the player frame by frame and compares the calls that recorder behaviours write to a
 * shared journal with the calls expected. A test builds objects, attaches recorders to them,
 * advances with frames(n) and then drains the journal, so a comparison covers what happened since
 * the last drain. The order of these steps matters, because attaching a recorder to an active
 * object already journals awake and onEnable, while start, updates and physics steps come from
 * running frames. The expected step counts and clock values rest on frames of 0.5 s.
 */
#include "engine/object/Handle.h"
#include "support/PlayerFixture.h"

using namespace lk;
using lk::test::addRecorder;
using lk::test::Recorder;

namespace {

class LifecycleTest : public lk::test::PlayerTest {
protected:
    // Returns the calls noted so far and leaves the journal empty in one step. Called as a bare
    // statement it just discards what the setup has written.
    std::vector<std::string> take() { return std::exchange(journal, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInOrderFromCreationToDestruction) {
    SceneObject* o = SceneObject::create("A");
    addRecorder(*o, journal);
    EXPECT_EQ(take(), (Calls{"A.awake", "A.onEnable"})) << "woken and enabled inside addComponent";

    // The first frame also brings start, so the entries after it show which hooks an unstarted
    // behaviour receives.
    frames(1);
    // 0.5 s frames with 0.02 s physics steps run 8 steps (the per-frame cap), before start.
    Calls first = take();
    // Stops the test before the fixed indexes below could read past the end of a short journal.
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first.front(), "A.start");
    EXPECT_EQ(std::count(first.begin(), first.end(), "A.fixedUpdate"), 0)
        << "fixedUpdate only after start";
    EXPECT_EQ(first[1], "A.update");
    EXPECT_EQ(first[2], "A.lateUpdate");

    player.destroy(*o);
    EXPECT_TRUE(take().empty()) << "destruction waits for the end of the frame";
    frames(1);
    Calls last = take();
    ASSERT_GE(last.size(), 2u);
    // Only the tail is compared, so other calls journaled during that frame do not matter.
    // onDisable has to come directly before onDestroy.
    EXPECT_EQ(last[last.size() - 2], "A.onDisable");
    EXPECT_EQ(last.back(), "A.onDestroy");
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenActivatedAndDisabledBehavioursOnlyWake) {
    SceneObject* parent = SceneObject::create("P");
    // The parent is switched off before the child joins it. With the order reversed, the recorder
    // would be attached to an active object and wake at once.
    parent->setActive(false);
    SceneObject* child = SceneObject::create("C");
    child->setParent(parent);
    addRecorder(*child, journal);
    EXPECT_TRUE(take().empty()) << "nothing wakes under an inactive parent";

    // The second recorder sits on the same object under its own label, which lets the journal tell
    // the two apart.
    Recorder* second = addRecorder(*child, journal, "C2");
    second->setEnabled(false);
    parent->setActive(true);
    // The first behaviour is woken and enabled before the second one wakes. The calls go component
    // by component, not all awakes followed by all enables.
    EXPECT_EQ(take(), (Calls{"C.awake", "C.onEnable", "C2.awake"}))
        << "a disabled behaviour wakes but is not enabled";

    second->setEnabled(true);
    EXPECT_EQ(take(), (Calls{"C2.onEnable"}));
    parent->setActive(false);
    EXPECT_EQ(take(), (Calls{"C.onDisable", "C2.onDisable"}));
    parent->setActive(true);
    EXPECT_EQ(take(), (Calls{"C.onEnable", "C2.onEnable"})) << "awake runs only once";
}

TEST_F(LifecycleTest, ChangesDuringUpdateTakeEffectAtOnce) {
    SceneObject* a = SceneObject::create("A");
    SceneObject* b = SceneObject::create("B");
    SceneObject* c = SceneObject::create("C");
    SceneObject* d = SceneObject::create("D");
    // D is inactive before its recorder is attached, so its awake is still to come when A's update
    // activates it.
    d->setActive(false);
    Recorder* ra = addRecorder(*a, journal);
    addRecorder(*b, journal);
    addRecorder(*c, journal);
    addRecorder(*d, journal);
    // Lets A, B and C start, so that the next frame tests update calls and not first starts.
    frames(1);
    take();

    Handle<SceneObject> hb(b);
    // The callback captures locals by reference and runs inside the next frames(1), while they are
    // still in scope.
    ra->onUpdate = [&](Recorder&) {
        b->setActive(false);    // not updated this frame although after A
        player.destroy(*c);     // no more calls, but alive until the frame ends
        d->setActive(true);     // wakes now, starts next frame
        ra->onUpdate = nullptr; // once
    };
    frames(1);
    Calls got = take();
    // B was created after A and its turn had not come when A switched it off. An update list fixed
    // at the start of the phase would still call it.
    EXPECT_EQ(std::count(got.begin(), got.end(), "B.update"), 0);
    EXPECT_EQ(std::count(got.begin(), got.end(), "C.update"), 0);
    // The pending destruction also cuts C off from the later phases of the same frame.
    EXPECT_EQ(std::count(got.begin(), got.end(), "C.lateUpdate"), 0);
    EXPECT_EQ(std::count(got.begin(), got.end(), "D.update"), 0);
    EXPECT_NE(std::find(got.begin(), got.end(), "D.awake"), got.end());
    // Destruction completes at the end of the frame that asked for it, not one frame later.
    EXPECT_NE(std::find(got.begin(), got.end(), "C.onDestroy"), got.end());

    frames(1);
    got = take();
    // Physics steps run before start, so A's fixedUpdate calls come first in the journal. B is
    // inactive, C is gone and D has not started, so A's are the only ones to strip before looking
    // at the front.
    std::erase(got, "A.fixedUpdate");
    EXPECT_EQ(got.front(), "D.start") << "an object activated mid-frame starts on the next frame";
}

TEST_F(LifecycleTest, HandlesReadAsAbsentOnceDestroyed) {
    SceneObject* o = SceneObject::create("A");
    SceneObject* child = SceneObject::create("Child");
    child->setParent(o);
    Recorder* r = addRecorder(*child, journal);
    // One handle each for the destroyed object, its child and a component on that child, to show
    // that destruction reaches all three levels.
    Handle<SceneObject> ho(o);
    Handle<SceneObject> hc(child);
    Handle<Recorder> hr(r);

    player.destroy(*o);
    EXPECT_TRUE(ho && hc && hr) << "still there until the end of the frame";
    EXPECT_TRUE(o->isDestroying());
    frames(1);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hc) << "children go with their parent";
    EXPECT_FALSE(hr);
    // A stale handle yields null and not a dangling pointer. The raw pointers o, child and r must
    // not be used from here on.
    EXPECT_EQ(hr.get(), nullptr);

    // A new object may reuse the registry slot; the old handle must not see it.
    SceneObject* fresh = SceneObject::create("Fresh");
    EXPECT_FALSE(ho);
    // The ids differ even when the slot is the same, which is what keeps the old handle from
    // resolving to the new object.
    EXPECT_NE(Handle<SceneObject>(fresh).id(), ho.id());

    Handle<SceneObject> hf(fresh);
    // No frame is run between this call and the check, unlike with destroy above.
    player.destroyImmediate(*fresh);
    EXPECT_FALSE(hf) << "the immediate form takes effect at once";
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    SceneObject* o = SceneObject::create("A");
    Recorder* r = addRecorder(*o, journal);
    take();
    player.destroy(*r);
    player.destroy(o->transform()); // refused: a transform goes only with its object
    frames(1);
    // The object outlives its component, so o can still be queried after the frame.
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
    EXPECT_NE(o->getComponent<Transform>(), nullptr);
    EXPECT_TRUE(logs.contains(log::Level::Error, "Cannot destroy the transform"));
    Calls got = take();
    EXPECT_EQ(got.back(), "A.onDestroy");
}

TEST_F(LifecycleTest, PhysicsStepsFollowGameTime) {
    SceneObject* o = SceneObject::create("A");
    addRecorder(*o, journal);
    frames(1); // start
    take();
    // 0.5 s divided by 0.1 s gives five steps, which is below the cap of eight. Two frames
    // therefore make exactly ten fixedUpdate calls.
    player.time().setFixedDeltaTime(0.1f);
    frames(2); // 0.5 s each: five steps per frame
    Calls got = take();
    EXPECT_EQ(std::count(got.begin(), got.end(), "A.fixedUpdate"), 10);
    player.time().setTimeScale(0);
    frames(1);
    got = take();
    EXPECT_EQ(std::count(got.begin(), got.end(), "A.fixedUpdate"), 0)
        << "time scale 0 stops physics";
    EXPECT_EQ(std::count(got.begin(), got.end(), "A.update"), 1) << "frames go on";
}

TEST_F(LifecycleTest, PauseAndResumeReachStartedBehaviours) {
    SceneObject* o = SceneObject::create("A");
    addRecorder(*o, journal);
    // Runs start first, because pause and resume are expected here on behaviours that have
    // started.
    frames(1);
    take();
    player.setPaused(true);
    player.setPaused(true); // no change, no call
    player.setPaused(false);
    // No frame runs in between, so the two calls are made inside setPaused and the repeated pause
    // adds no third entry.
    EXPECT_EQ(take(), (Calls{"A.pause", "A.resume"}));
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    SceneObject* a = SceneObject::create("A");
    SceneObject* b = SceneObject::create("B");
    Recorder* ra = addRecorder(*a, journal);
    addRecorder(*b, journal);
    // A is created before B, so B's update comes after the throw and shows that the loop carries
    // on.
    ra->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    frames(1);
    Calls got = take();
    EXPECT_NE(std::find(got.begin(), got.end(), "B.update"), got.end());
    // The message names the class, the hook, the object and the text of the exception.
    EXPECT_TRUE(logs.contains(log::Level::Error, "Recorder.update on 'A' failed: boom"));
}

TEST_F(LifecycleTest, TimeAdvancesByTheSimulatedStep) {
    frames(4);
    // Four frames of 0.5 s give 2.0. At scale 2 the next frame adds 1.0 to the scaled clock,
    // making 3.0, but 0.5 to the unscaled one, making 2.5.
    EXPECT_DOUBLE_EQ(player.time().time(), 2.0);
    EXPECT_DOUBLE_EQ(player.time().realtimeSinceStartup(), 2.0);
    EXPECT_EQ(player.time().frameCount(), 4);
    player.time().setTimeScale(2);
    frames(1);
    EXPECT_DOUBLE_EQ(player.time().time(), 3.0);
    EXPECT_DOUBLE_EQ(player.time().unscaledTime(), 2.5);
    EXPECT_FLOAT_EQ(player.time().deltaTime(), 1.0f);
}

} // namespace

namespace {

TEST_F(LifecycleTest, FrameHooksRunInPhaseOrderAndInTheOrderAdded) {
    SceneObject* o = SceneObject::create("A");
    addRecorder(*o, journal);
    // Gets A's start out of the way, so the compared frame holds none.
    frames(1);
    player.time().setFixedDeltaTime(0.25f); // two physics steps per 0.5 s frame
    // Builds a hook that journals one label. It keeps the pointer it is given, which is fine for
    // string literals as they live as long as the program.
    auto note = [this](const char* what) { return [this, what] { journal.push_back(what); }; };
    // Added out of frame order: each phase's hooks run where the phase is, in the order added.
    player.addHook(FramePhase::EndOfFrame, note("EndOfFrame"));
    player.addHook(FramePhase::Render, note("Render"));
    player.addHook(FramePhase::LateUpdate, note("LateUpdate"));
    player.addHook(FramePhase::Tween, note("Tween"));
    player.addHook(FramePhase::Physics, note("Physics"));
    player.addHook(FramePhase::AfterInput, note("AfterInput"));
    player.addHook(FramePhase::Input, note("Input"));
    player.addHook(FramePhase::Input, note("Input2"));
    take();
    frames(1);
    // The Physics hook appears twice because it follows each of the two steps, while the other
    // phases run once per frame.
    EXPECT_EQ(take(), (Calls{"Input", "Input2", "AfterInput", "A.fixedUpdate", "Physics",
                             "A.fixedUpdate", "Physics", "A.update", "Tween", "A.lateUpdate",
                             "LateUpdate", "Render", "EndOfFrame"}));
}

TEST_F(LifecycleTest, FrameHooksMayRemoveAndAddHooksWhileTheirPhaseRuns) {
    // The ids are declared ahead of the hooks because the first hook captures them by reference
    // and reads them when it runs, after all three have been assigned.
    Player::HookId self = 0, next = 0, other = 0;
    int added = 0;
    self = player.addHook(FramePhase::Render, [&] {
        journal.push_back("self");
        player.removeHook(self);       // still running: stays alive until the walk ends
        player.removeHook(next);       // not run in this walk either
        player.removeHook(other);      // another phase's hook
        for (int i = 0; i < 20; ++i) { // enough to move the phase's storage
            player.addHook(FramePhase::Render, [&] { ++added; });
        }
        // Touches the captures again after the hook has removed itself and the storage has grown.
        // It reaches the journal only if the running closure is still intact.
        journal.push_back("self done");
    });
    next = player.addHook(FramePhase::Render, [&] { journal.push_back("next"); });
    other = player.addHook(FramePhase::EndOfFrame, [&] { journal.push_back("other"); });
    player.addHook(FramePhase::Render, [&] { journal.push_back("last"); });
    frames(1);
    EXPECT_EQ(take(), (Calls{"self", "self done", "last"}));
    EXPECT_EQ(added, 0) << "hooks added by a hook run from the next frame on";
    frames(1);
    EXPECT_EQ(take(), (Calls{"last"}));
    // The first hook ran once, so 20 counting hooks exist, and each adds one per frame: 0 after
    // the first frame, 20 after the second.
    EXPECT_EQ(added, 20);

    Player::HookId failing =
        player.addHook(FramePhase::Render, [] { throw std::runtime_error("x"); });
    frames(1);
    EXPECT_EQ(take(), (Calls{"last"})) << "a failing hook is logged and the phase goes on";
    EXPECT_TRUE(logs.contains(log::Level::Error, "Frame hook failed: x"));
    player.removeHook(failing); // outside any walk
    frames(1);
    EXPECT_EQ(take(), (Calls{"last"}));
    // Two more frames have passed since the count was 20, and each added 20. The failing hook did
    // not disturb the counting ones.
    EXPECT_EQ(added, 60);
}

} // namespace
