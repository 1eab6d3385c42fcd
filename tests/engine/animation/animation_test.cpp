/*
 * Checks keyframe curves by themselves and then an Animation component that poses a scene object
 * while the player runs frames. The fixture sets a step of 0.5 s, so each expected position
 * follows from the number of frames run. The tests add a clip before playing it by name, and read
 * the result from the object's transform.
 */
#include "engine/animation/Animation.h"
#include "engine/scene/Transform.h"
#include "support/PlayerFixture.h"

#include <gtest/gtest.h>

namespace lk::test {
namespace {

// A clip moving x from 0 to 10 over 2 s and growing the scale from 1 to 3.
AnimationClip walk(bool loop) {
    AnimationClip c;
    c.name = "walk";
    c.loop = loop;
    // Over the two seconds x rises by 5 each second and the scale by 1, which gives the expected
    // values below.
    c.localPosition.keys = {Keyframe3{0, Vec3{0, 0, 0}}, Keyframe3{2, Vec3{10, 0, 0}}};
    c.localScale.keys = {Keyframe3{0, Vec3{1, 1, 1}}, Keyframe3{2, Vec3{3, 3, 3}}};
    return c;
}

TEST(Curve3, InterpolatesBetweenKeysAndHoldsTheEnds) {
    Curve3 curve;
    // A curve without keys has no value at all, which differs from a value of zero.
    EXPECT_FALSE(curve.evaluate(1).has_value());
    curve.keys = {Keyframe3{1, Vec3{0, 0, 0}}, Keyframe3{2, Vec3{4, 0, 0}},
                  Keyframe3{4, Vec3{4, 8, 0}}};
    struct Case {
        float time;
        Vec3 value;
    };
    // 1.5 lies halfway between the keys at 1 and 2, so x is 2; 3 lies halfway between 2 and 4, so
    // y is 4. Times 0 and 9 lie outside the keys and give the first and last value.
    for (const Case& c :
         {Case{0, {0, 0, 0}}, Case{1.5f, {2, 0, 0}}, Case{3, {4, 4, 0}}, Case{9, {4, 8, 0}}}) {
        EXPECT_EQ(*curve.evaluate(c.time), c.value) << c.time;
    }
}

class AnimationTest : public PlayerTest {
protected:
    // Automatic play is off so that the clock of a clip starts at the test's own play() call.
    AnimationTest() : PlayerTest(0.5) {
        object = SceneObject::create("Walker");
        animation = object->addComponent<Animation>();
        animation->playAutomatically = false;
    }
    float x() const { return object->transform().localPosition().x; }

    SceneObject* object = nullptr;
    Animation* animation = nullptr;
};

TEST_F(AnimationTest, PlayAdvancesWithGameTimeAndAOnceClipStopsAtItsEnd) {
    animation->addClip(walk(false));
    EXPECT_FALSE(animation->play("run")) << "unknown clip";
    ASSERT_TRUE(animation->play("walk"));
    // One frame is 0.5 s, a quarter of the clip: x is 10 / 4 = 2.5 and the scale 1 + 2 / 4 = 1.5.
    frames(1);
    EXPECT_FLOAT_EQ(x(), 2.5f);
    EXPECT_FLOAT_EQ(object->transform().localScale().y, 1.5f);
    // Six frames make 3 s, past the clip's end at 2 s, so the last pose has to be applied before
    // playing stops.
    frames(5);
    EXPECT_FLOAT_EQ(x(), 10.0f) << "posed at the last key";
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationTest, ALoopingClipWraps) {
    animation->addClip(walk(true));
    animation->play("walk");
    frames(5); // 2.5 s: half a second into the second cycle
    EXPECT_FLOAT_EQ(x(), 2.5f);
    EXPECT_TRUE(animation->isPlaying("walk"));
}

TEST_F(AnimationTest, ADisabledStateHoldsThePoseThatSampleGave) {
    animation->addClip(walk(true));
    animation->play("walk");
    frames(2);
    AnimationClipState* s = animation->state("walk");
    ASSERT_NE(s, nullptr);
    // Two frames have brought x to 5. The new time is put on the object by sample(), without
    // running a frame.
    s->time = 0;
    animation->sample();
    EXPECT_FLOAT_EQ(x(), 0.0f);
    s->enabled = false;
    // Were the state still enabled, these 1.5 s would move x to 7.5.
    frames(3);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    EXPECT_EQ(animation->state("none"), nullptr);
}

TEST_F(AnimationTest, PlaysItsDefaultClipWhenItStarts) {
    SceneObject* other = SceneObject::create("Auto");
    auto* a = other->addComponent<Animation>();
    a->addClip(walk(false));
    // Names the clip to start with; it has to match the name of a clip that was added. Nothing
    // here calls play().
    a->clip = "walk";
    frames(1); // started, then advanced by the first frame's step
    EXPECT_TRUE(a->isPlaying("walk"));
    EXPECT_GT(other->transform().localPosition().x, 0.0f);
}

} // namespace
} // namespace lk::test
