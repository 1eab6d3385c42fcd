/*
 * Checks that ScreenShake moves an object around its resting position and puts it back exactly
 * when the duration is over. Frames last 0.25 s, so the frame counts stand for times: a shake of
 * 1.5 s ends on the sixth frame.
 */
#include "components/ScreenShake.h"
#include "engine/tween/Tweens.h"
#include "support/ComponentFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace lumenkite::test {
namespace {

class ScreenShakeTest : public ComponentTest {
protected:
    ScreenShakeTest() {
        object->transform().setLocalPosition(rest);
        shake = object->addComponent<ScreenShake>();
    }

    lk::Vec3 position() const { return object->transform().localPosition(); }
    float offset() const { return (position() - rest).length(); }

    lk::Vec3 rest{12, -4, 0};
    lk::SceneObject* object = lk::SceneObject::create("Camera");
    ScreenShake* shake = nullptr;
};

TEST_F(ScreenShakeTest, ShakesWithTheGivenValuesAndRestoresThePositionAfterTheDuration) {
    shake->ShakePosition(1.5f, 20);
    // The arguments apply to this one shake. The fields keep their defaults of 0.5 and 50, here
    // and after the shake has ended.
    EXPECT_EQ(shake->duration, 0.5f);
    EXPECT_EQ(shake->strength, 50);
    EXPECT_EQ(shake->InitialPos, rest);

    float furthest = 0;
    for (int frame = 0; frame < 5; ++frame) { // 1.25 s: still shaking
        frames(1);
        // Strength limits each axis separately. The distance could reach about 28 at strength 20,
        // so offset() is no use for this bound.
        EXPECT_LE(std::abs(position().x - rest.x), 20 + 1e-3f);
        EXPECT_LE(std::abs(position().y - rest.y), 20 + 1e-3f);
        furthest = std::max(furthest, offset());
    }
    EXPECT_GT(furthest, 1); // it did move
    frames(1);              // 1.5 s
    EXPECT_EQ(position(), rest);
    frames(4);
    EXPECT_EQ(position(), rest);
    EXPECT_EQ(shake->duration, 0.5f);
    EXPECT_EQ(shake->strength, 50);
}

TEST_F(ScreenShakeTest, WithoutArgumentsUsesItsFields) {
    shake->duration = 0.75f;
    shake->strength = 5;
    shake->ShakePosition();
    frames(1);
    EXPECT_GT(offset(), 0);
    EXPECT_LE(std::abs(position().x - rest.x), 5 + 1e-3f);
    frames(2);
    EXPECT_EQ(position(), rest);
}

TEST_F(ScreenShakeTest, TheTimedRecoveryPutsTheObjectBackEvenWhenTheShakeWasStopped) {
    shake->ShakePosition(1, 30);
    frames(2);
    ASSERT_NE(position(), rest);
    // This happens at 0.5 s, with the object displaced and no tween left to bring it back. Only
    // the recovery due at 1 s can do so.
    lk::Tweens::get().killAll(); // left displaced by whoever stopped it
    frames(2);
    EXPECT_EQ(position(), rest);
}

TEST_F(ScreenShakeTest, ASecondShakeDuringTheFirstStillEndsAtTheRestingPosition) {
    shake->ShakePosition(1, 30);
    frames(2);
    ASSERT_NE(position(), rest);
    // The second shake starts from a displaced position. Taking that as InitialPos would leave the
    // object off its place at the end.
    shake->ShakePosition(1, 30);
    EXPECT_EQ(shake->InitialPos, rest);
    frames(4);
    EXPECT_EQ(position(), rest);
    frames(2); // the first shake's recovery time has long passed; nothing moves
    EXPECT_EQ(position(), rest);
}

} // namespace
} // namespace lumenkite::test
