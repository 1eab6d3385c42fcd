/*
 * Runs two equal one-second tweens side by side while the time scale changes, one on game time and
 * one on unscaled time.
 */
#include "TweenFixture.h"
#include "engine/tween/ValueTween.h"

#include <gtest/gtest.h>

namespace lk::test {
namespace {

class TweenTimeTest : public TweenTest {};

TEST_F(TweenTimeTest, GameTimeTweensFollowTheTimeScaleUnscaledOnesDoNot) {
    float scaled = 0;
    float unscaled = 0;
    tweenFloat([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1)->setEase(Ease::Linear);
    tweenFloat([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1)
        ->setEase(Ease::Linear)
        .setUnscaledTime();
    struct Frame {
        float timeScale;
        float scaled;
        float unscaled;
    };
    // Each frame adds 0.25 times the scale to the scaled value: 0, then 0.5, then 0.125. The last
    // would overshoot 1 and stops there.
    const Frame kFrames[] = {
        {1, 0.25f, 0.25f}, {0, 0.25f, 0.5f}, {2, 0.75f, 0.75f}, {0.5f, 0.875f, 1}, {1, 1, 1},
    };
    for (const Frame& f : kFrames) {
        player.time().setTimeScale(f.timeScale);
        frames(1);
        EXPECT_FLOAT_EQ(scaled, f.scaled);
        EXPECT_FLOAT_EQ(unscaled, f.unscaled);
    }
}

} // namespace
} // namespace lk::test
