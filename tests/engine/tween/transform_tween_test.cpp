/*
 * Checks transform tweens against positions, scales and rotations worked out by hand, at a quarter
 * of a second a frame. Each test places the target, makes a tween, steps some frames and reads the
 * transform back. Between them they cover the schedule, the callbacks, when the start value is
 * read, relative ends, snapping, the direction of rotation and tweens shorter than a frame.
 */
#include "TweenFixture.h"
#include "engine/tween/TransformTweens.h"

#include <cmath>
#include <gtest/gtest.h>

namespace lk::test {
namespace {

class TransformTweenTest : public TweenTest {};

TEST_F(TransformTweenTest, LinearPositionTweenIsOnScheduleAndEndsExactlyInItsLastFrame) {
    target().setPosition({1, 2, 3});
    int completions = 0;
    int updates = 0;
    std::vector<float> xs;
    auto tween = tweenPosition(target(), {5, 6, 7}, 1);
    // The update callback reads the target itself, so the recorded values also show that the new
    // position is written before the callback runs.
    tween->setEase(Ease::Linear)
        .onUpdate([&] {
            ++updates;
            xs.push_back(position().x);
        })
        .onComplete([&] { ++completions; });

    // From 1 to 5 in four frames is one unit a frame. These values are exact in floating point,
    // which allows comparing without a tolerance.
    const Vec3 expected[] = {{2, 3, 4}, {3, 4, 5}, {4, 5, 6}, {5, 6, 7}};
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame + 1);
        frames(1);
        EXPECT_EQ(position(), expected[frame]);
        EXPECT_EQ(completions, frame == 3 ? 1 : 0);
        EXPECT_EQ(tween->isActive(), frame < 3);
    }
    EXPECT_TRUE(tween->isComplete());
    EXPECT_EQ(xs, (std::vector<float>{2, 3, 4, 5}));
    // A tween still alive would overwrite this position in the next frames.
    target().setPosition({0, 0, 0});
    frames(2); // a completed tween is gone
    EXPECT_EQ(position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(Tweens::get().activeCount(), 0u);
}

TEST_F(TransformTweenTest, EachKindChangesItsOwnPropertyAndEndsOnTheEndValue) {
    SceneObject* parent = SceneObject::create("Parent");
    // The shifted and scaled parent keeps world and local values apart: local (1, 1, 1) is world
    // (10 + 2 * 1, 2, 2), so a tween that mixed up the two spaces would miss its numbers.
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalScale({2, 2, 2});
    object->setParent(parent, false);
    target().setLocalPosition({1, 1, 1});

    struct Case {
        const char* name;
        // Plain function pointers suffice because the lambdas in the table capture nothing.
        TweenPtr (*make)(Transform&);
        Vec3 (*read)(Transform&);
        Vec3 halfway; // OutQuad at 0.5 s of 1 s: three quarters of the way
        Vec3 end;
    };
    // No ease is set, so these run on the default, OutQuad: 1 - (1 - 0.5)^2 = 0.75. For world x
    // from 12 to 16 that gives 12 + 0.75 * 4 = 15 halfway.
    const Case cases[] = {
        {"position",
         [](Transform& t) {
             return tweenPosition(t, {16, 2, 2}, 1);
         },
         [](Transform& t) { return t.position(); },
         {15, 2, 2},
         {16, 2, 2}},
        {"position x",
         [](Transform& t) { return tweenPositionX(t, 20, 1); },
         [](Transform& t) { return t.position(); },
         {18, 2, 2},
         {20, 2, 2}},
        {"position y",
         [](Transform& t) { return tweenPositionY(t, 6, 1); },
         [](Transform& t) { return t.position(); },
         {12, 5, 2},
         {12, 6, 2}},
        {"position z",
         [](Transform& t) { return tweenPositionZ(t, -2, 1); },
         [](Transform& t) { return t.position(); },
         {12, 2, -1},
         {12, 2, -2}},
        {"local position",
         [](Transform& t) {
             return tweenLocalPosition(t, {5, 1, 1}, 1);
         },
         [](Transform& t) { return t.localPosition(); },
         {4, 1, 1},
         {5, 1, 1}},
        {"local scale",
         [](Transform& t) {
             return tweenLocalScale(t, {3, 5, 1}, 1);
         },
         [](Transform& t) { return t.localScale(); },
         {2.5f, 4, 1},
         {3, 5, 1}},
        {"local rotation",
         [](Transform& t) {
             return tweenLocalRotation(t, {0, 0, 80}, 1);
         },
         [](Transform& t) { return t.localEulerAngles(); },
         {0, 0, 60},
         {0, 0, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case leaves its end value behind, so all three properties are reset before the next
        // tween is made.
        target().setLocalPosition({1, 1, 1}); // world (12, 2, 2)
        target().setLocalScale({1, 1, 1});
        target().setLocalEulerAngles({0, 0, 0});
        TweenPtr tween = c.make(target());
        frames(2);
        Vec3 half = c.read(target());
        EXPECT_NEAR(half.x, c.halfway.x, 1e-3);
        EXPECT_NEAR(half.y, c.halfway.y, 1e-3);
        EXPECT_NEAR(half.z, c.halfway.z, 1e-3);
        frames(2);
        EXPECT_TRUE(tween->isComplete());
        Vec3 end = c.read(target());
        EXPECT_NEAR(end.x, c.end.x, 1e-3);
        EXPECT_NEAR(end.y, c.end.y, 1e-3);
        EXPECT_NEAR(end.z, c.end.z, 1e-3);
    }
}

TEST_F(TransformTweenTest, RotationTakesTheShortWayUnlessAskedToGoBeyond360) {
    // Where the x axis points tells the two ways apart: 0 degrees keeps it, 180 reverses it.
    auto xAxis = [&] { return target().rotation().rotate({1, 0, 0}); };
    target().setLocalEulerAngles({0, 0, 10});
    tweenRotation(target(), {0, 0, 350}, 1)->setEase(Ease::Linear);
    frames(2); // 10 down to -10: halfway at 0 (the long way would be at 180)
    EXPECT_NEAR(xAxis().x, 1, 1e-3);
    frames(2);
    EXPECT_NEAR(xAxis().y, std::sin(-10 * 3.14159265 / 180), 1e-3);

    target().setLocalEulerAngles({0, 0, 0});
    // 720 degrees looks the same as the start, so the end alone could not show that the target
    // turned. Half a turn a frame makes the x axis flip each time.
    tweenRotation(target(), {0, 0, 720}, 1, RotateMode::Beyond360)->setEase(Ease::Linear);
    const float expectedX[] = {-1, 1, -1, 1}; // 180, 360, 540, 720 degrees
    for (float x : expectedX) {
        frames(1);
        EXPECT_NEAR(xAxis().x, x, 1e-3);
    }
}

TEST_F(TransformTweenTest, StartValueIsReadWhenTheTweenStartsNotWhenMade) {
    target().setPosition({0, 0, 0});
    auto tween = tweenPositionX(target(), 10, 1);
    // Half a second of delay is two frames.
    tween->setEase(Ease::Linear).setDelay(0.5f);
    target().setPosition({6, 1, 0}); // moved before the start: this is where it starts from
    frames(1);
    EXPECT_FALSE(tween->hasStarted());
    EXPECT_EQ(position(), (Vec3{6, 1, 0}));
    frames(1); // the delay is over with nothing left of the frame: the start value is read
    EXPECT_TRUE(tween->hasStarted());
    target().setPosition({2, 1, 0}); // too late, the start is taken
    frames(1);
    // A quarter of the way from 6 to 10 is 7; starting from the later 2 would have given 4. The y
    // of 1 is untouched because only x is tweened.
    EXPECT_EQ(position(), (Vec3{7, 1, 0}));
    frames(3);
    EXPECT_EQ(position(), (Vec3{10, 1, 0}));
    EXPECT_TRUE(tween->isComplete());
}

TEST_F(TransformTweenTest, RelativeEndIsAnOffsetAndSnappingRoundsOnTheWay) {
    target().setPosition({1.25f, 0, 0});
    // The end becomes 1.25 + 2 = 3.25, not 2.
    tweenPosition(target(), {2, 0, 0}, 1)->setRelative().setEase(Ease::Linear);
    frames(4);
    EXPECT_EQ(position(), (Vec3{3.25f, 0, 0}));

    target().setPosition({0, 0, 0});
    tweenPosition(target(), {3.3f, 0, 0}, 1)->setEase(Ease::Linear).setSnapping();
    frames(1); // 0.825 rounds to 1
    EXPECT_EQ(position(), (Vec3{1, 0, 0}));
    frames(3); // the end value is kept exactly
    EXPECT_EQ(position(), (Vec3{3.3f, 0, 0}));
}

TEST_F(TransformTweenTest, ZeroDurationAndFrameLongerThanTheTweenEndAtOnce) {
    int completions = 0;
    tweenPosition(target(), {4, 0, 0}, 0)->onComplete([&] { ++completions; });
    // 0.1 s is less than one frame of 0.25 s, so the time left over must not carry the scale past
    // its end.
    tweenLocalScale(target(), {2, 2, 2}, 0.1f)->onComplete([&] { ++completions; });
    frames(1);
    EXPECT_EQ(position(), (Vec3{4, 0, 0}));
    EXPECT_EQ(target().localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(completions, 2);
}

} // namespace
} // namespace lk::test
