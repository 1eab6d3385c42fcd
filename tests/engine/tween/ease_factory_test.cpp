#include "engine/tween/EaseFactory.h"
#include "engine/tween/ValueTween.h"

#include <gtest/gtest.h>

namespace lk {
namespace {

TEST(EaseFactoryTest, CurvesFollowTheirKeysAndTangents) {
    // A straight line: slope 1 at both ends.
    EaseFunction line = easeFromCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
    EXPECT_NEAR(line(0.3f, 1), 0.3f, 1e-6f);
    // Flat tangents: the smoothstep 3s² − 2s³.
    EaseFunction smooth = easeFromCurve({{1, 1, 0, 0}, {0, 0, 0, 0}}); // sorted here
    EXPECT_NEAR(smooth(0.25f, 1), 0.15625f, 1e-6f);
    // Three keys over a curve 2 long: the tween's share runs along the whole curve.
    EaseFunction hump = easeFromCurve({{0, 0, 0, 0}, {1, 2, 0, 0}, {2, 1, 0, 0}});
    EXPECT_NEAR(hump(0.5f, 1), 2, 1e-6f);
    EXPECT_NEAR(hump(1, 1), 1, 1e-6f);
    // No keys: Linear.
    EXPECT_NEAR(easeFromCurve({})(2, 4), 0.5f, 1e-6f);
}

TEST(EaseFactoryTest, ParametersAndStopMotion) {
    EXPECT_FLOAT_EQ(easeWithParameters(Ease::OutBack, 3, 0)(0.5f, 1),
                    evaluateEase(Ease::OutBack, 0.5f, 1, 3, 0));
    EXPECT_NE(easeWithParameters(Ease::OutElastic, 1, 0.1f)(0.3f, 1),
              evaluateEase(Ease::OutElastic, 0.3f, 1));
    EaseFunction steps = stopMotionEase(4, Ease::Linear); // held for 0.25 s at a time
    EXPECT_FLOAT_EQ(steps(0.3f, 1), 0.25f);
    EXPECT_FLOAT_EQ(steps(0.74f, 1), 0.5f);
    EXPECT_FLOAT_EQ(easedValue(10, 20, 0.5f, Ease::Linear), 15);
}

} // namespace
} // namespace lk
