/*
 * Drives the playback state by hand, without objects, scenes or a frame loop, and checks how time
 * moves on numbered tracks. Skeleton data supplies the names and lengths of animations,
 * setAnimation puts an entry on a track, and update advances the entries and calls their
 * completion handlers. Much of the care goes into handlers that change the state while update is
 * still running. Refused requests must log an error and leave playback alone.
 */
#include "engine/log/Log.h"
#include "engine/skeletal/AnimationState.h"
#include "engine/skeletal/SkeletonData.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace lk::test {
namespace {

class AnimationStateTest : public ::testing::Test {
protected:
    AnimationStateTest() {
        data->skeletonName = "hero";
        // The third animation has no length, so wrapping its time by the duration would divide by
        // zero.
        data->addAnimation("idle", 1.0f).addAnimation("attack", 0.75f).addAnimation("pose", 0);
        state.setData(data);
    }

    // Declared first, so it is already capturing while the other members are made and is destroyed
    // after them.
    log::Capture logs;
    std::shared_ptr<SkeletonData> data = std::make_shared<SkeletonData>();
    AnimationState state;
};

// Time wraps for loops and stops at the end otherwise. "attack" lasts 0.75 s: after 0.5 + 0.5 it
// is held at 0.75 with one loop counted, and a further 2 s adds neither a loop nor a call.
TEST_F(AnimationStateTest, TracksAdvanceWrapAndComplete) {
    struct Case {
        const char* name;
        const char* animation;
        bool loop;
        std::vector<float> steps;
        double animationTime;
        int completedLoops;
        bool complete;
        // Counted apart from completedLoops because an update calls the handler at most once per
        // entry. One step of 3.5 s over a 1 s loop counts 3 loops with one call, while three steps
        // of 1 s give three calls.
        int completions; // onComplete calls
    };
    const Case cases[] = {
        {"loop before its end", "idle", true, {0.25f, 0.5f}, 0.75, 0, false, 0},
        {"loop wraps", "idle", true, {0.5f, 0.75f}, 0.25, 1, false, 1},
        {"loop over several cycles in one step", "idle", true, {3.5f}, 0.5, 3, false, 1},
        {"loop, one completion per cycle", "idle", true, {1, 1, 1}, 0, 3, false, 3},
        {"once, still playing", "attack", false, {0.5f}, 0.5, 0, false, 0},
        {"once, held at the end", "attack", false, {0.5f, 0.5f, 2}, 0.75, 1, true, 1},
        {"empty animation played once", "pose", false, {0.1f}, 0, 1, true, 1},
        {"empty animation looping never ends a cycle", "pose", true, {0.1f, 5}, 0, 0, false, 0},
        {"no time passes on zero or negative steps", "idle", true, {0, -1}, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case puts a new entry on track 0, so no time or handler carries over from the case
        // before.
        auto entry = state.setAnimation(0, c.animation, c.loop);
        ASSERT_NE(entry, nullptr);
        int completions = 0;
        // The handler refers to variables of this pass of the loop, so no update may reach this
        // entry once the pass is over.
        entry->onComplete = [&](TrackEntry& e) {
            EXPECT_EQ(&e, entry.get());
            ++completions;
        };
        for (float s : c.steps) {
            state.update(s);
        }
        EXPECT_NEAR(entry->animationTime(), c.animationTime, 1e-6);
        EXPECT_EQ(entry->completedLoops(), c.completedLoops);
        EXPECT_EQ(entry->isComplete(), c.complete);
        EXPECT_EQ(completions, c.completions);
        // A finished animation stays on its track; it is not removed on completion.
        EXPECT_EQ(state.current(0), entry);
    }
}

TEST_F(AnimationStateTest, RefusedRequestsLeaveTheTrackAsItWas) {
    auto idle = state.setAnimation(0, "idle", true);
    state.update(0.4f);

    struct Case {
        const char* name;
        int track;
        const char* animation;
        const char* message;
    };
    const Case cases[] = {
        {"unknown animation", 0, "jump", "Skeleton 'hero' has no animation named 'jump'; track 0"},
        {"negative track", -1, "idle", "cannot be set on track -1"},
        {"track past the limit", AnimationState::kMaxTracks, "idle", "tracks are numbered 0 to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, a message left by an earlier case could satisfy the check.
        logs.clear();
        EXPECT_EQ(state.setAnimation(c.track, c.animation, false), nullptr);
        EXPECT_TRUE(logs.contains(log::Level::Error, c.message)) << logs.dump();
        EXPECT_EQ(state.current(0), idle);
        EXPECT_NEAR(idle->trackTime(), 0.4, 1e-6);
        // A refused track number must not make the track list grow either.
        EXPECT_EQ(state.trackCount(), 1u);
    }
}

TEST_F(AnimationStateTest, WithoutSkeletonDataNothingCanBeSet) {
    AnimationState empty;
    EXPECT_EQ(empty.setAnimation(0, "idle", true), nullptr);
    EXPECT_TRUE(logs.contains(log::Level::Error, "has no skeleton data"));
    EXPECT_EQ(empty.current(0), nullptr);
}

TEST_F(AnimationStateTest, TracksPlayIndependently) {
    auto idle = state.setAnimation(0, "idle", true);
    auto attack = state.setAnimation(2, "attack", false);
    state.update(0.8f);
    // The count is the highest used track plus one, so tracks 0 and 2 give 3, with an empty track
    // 1 between them.
    EXPECT_EQ(state.trackCount(), 3u);
    EXPECT_EQ(state.current(1), nullptr);
    EXPECT_NEAR(idle->animationTime(), 0.8, 1e-6);
    EXPECT_TRUE(attack->isComplete());

    state.clearTrack(2);
    EXPECT_EQ(state.current(2), nullptr);
    EXPECT_EQ(state.current(0), idle);
    // A cleared entry held elsewhere stays readable but no longer moves.
    state.update(0.1f);
    // Track time is not held at the end the way animation time is: it reads 0.8 although "attack"
    // lasts 0.75 s.
    EXPECT_NEAR(attack->trackTime(), 0.8, 1e-6);

    // Setting the data empties the tracks even when it is the same data as before.
    state.setData(data);
    EXPECT_EQ(state.current(0), nullptr);
}

TEST_F(AnimationStateTest, ACompletionHandlerMaySetTheNextAnimation) {
    auto attack = state.setAnimation(0, "attack", false);
    std::shared_ptr<TrackEntry> next;
    attack->onComplete = [&](TrackEntry&) {
        // This clears the std::function that holds the running lambda, whose captures are still
        // used on the next lines. It works only if update keeps the callable alive until the call
        // returns.
        attack->onComplete = nullptr; // the handler drops itself while it runs
        next = state.setAnimation(0, "idle", true);
        state.setAnimation(1, "idle", true); // a new track starts with the next update
    };
    state.update(1.0f);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(state.current(0), next);
    // The 0.25 s left over from the step after "attack" ended is not passed on to its successor.
    EXPECT_EQ(next->trackTime(), 0);
    EXPECT_EQ(state.current(1)->trackTime(), 0);
    EXPECT_TRUE(attack->isComplete());

    state.update(0.25f);
    EXPECT_NEAR(next->trackTime(), 0.25, 1e-6);
    EXPECT_NEAR(state.current(1)->trackTime(), 0.25, 1e-6);
}

TEST_F(AnimationStateTest, AHandlerThatReplacesTheSkeletonEndsTheUpdate) {
    state.setAnimation(0, "attack", false)->onComplete = [&](TrackEntry&) {
        state.setData(std::make_shared<SkeletonData>());
    };
    // Track 3 comes after the one whose handler empties the list, so update must stop there and
    // not go on to entries that are gone.
    state.setAnimation(3, "idle", true);
    state.update(1.0f);
    EXPECT_EQ(state.trackCount(), 0u);
}

TEST_F(AnimationStateTest, TrackTimeScaleSpeedsAndHolds) {
    auto idle = state.setAnimation(0, "idle", true);
    idle->timeScale = 2;
    state.update(0.2f);
    EXPECT_NEAR(idle->trackTime(), 0.4, 1e-6);
    // A negative scale holds the entry where it is; it does not play backwards.
    idle->timeScale = -1;
    state.update(0.2f);
    EXPECT_NEAR(idle->trackTime(), 0.4, 1e-6);
}

} // namespace
} // namespace lk::test
