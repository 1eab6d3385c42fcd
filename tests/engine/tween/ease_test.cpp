#include "engine/tween/Ease.h"

#include <gtest/gtest.h>
#include <iterator>

namespace lk {
namespace {

struct EaseCase {
    Ease ease;
    const char* name;
    double half; // the value halfway, with the default overshoot and period
};

// The classic equations halfway through; Flash reaches the end twice with the default overshoot
// (1.70158 rounds to 2), so halfway it is back half-way down.
constexpr EaseCase kEases[] = {
    {Ease::Unset, "Unset", 0.75},
    {Ease::Linear, "Linear", 0.5},
    {Ease::InSine, "InSine", 0.29289322},
    {Ease::OutSine, "OutSine", 0.70710678},
    {Ease::InOutSine, "InOutSine", 0.5},
    {Ease::InQuad, "InQuad", 0.25},
    {Ease::OutQuad, "OutQuad", 0.75},
    {Ease::InOutQuad, "InOutQuad", 0.5},
    {Ease::InCubic, "InCubic", 0.125},
    {Ease::OutCubic, "OutCubic", 0.875},
    {Ease::InOutCubic, "InOutCubic", 0.5},
    {Ease::InQuart, "InQuart", 0.0625},
    {Ease::OutQuart, "OutQuart", 0.9375},
    {Ease::InOutQuart, "InOutQuart", 0.5},
    {Ease::InQuint, "InQuint", 0.03125},
    {Ease::OutQuint, "OutQuint", 0.96875},
    {Ease::InOutQuint, "InOutQuint", 0.5},
    {Ease::InExpo, "InExpo", 0.03125},
    {Ease::OutExpo, "OutExpo", 0.96875},
    {Ease::InOutExpo, "InOutExpo", 0.5},
    {Ease::InCirc, "InCirc", 0.13397460},
    {Ease::OutCirc, "OutCirc", 0.86602540},
    {Ease::InOutCirc, "InOutCirc", 0.5},
    {Ease::InElastic, "InElastic", -0.05288374},
    {Ease::OutElastic, "OutElastic", 0.97836626},
    {Ease::InOutElastic, "InOutElastic", 0.5},
    {Ease::InBack, "InBack", -0.08769750},
    {Ease::OutBack, "OutBack", 1.08769750},
    {Ease::InOutBack, "InOutBack", 0.5},
    {Ease::InBounce, "InBounce", 0.234375},
    {Ease::OutBounce, "OutBounce", 0.765625},
    {Ease::InOutBounce, "InOutBounce", 0.5},
    {Ease::Flash, "Flash", 0.5},
    {Ease::InFlash, "InFlash", 0.75},      // share 0.25: a quarter of 1.5 half-swings
    {Ease::OutFlash, "OutFlash", 0.25},    // share 0.75: rising again, a quarter up
    {Ease::InOutFlash, "InOutFlash", 0.5}, // share 0.5, like Flash
};

TEST(Ease, EveryCodeHasItsValueNameAndKnownPoints) {
    static_assert(std::size(kEases) == kLastEaseCode + 1);
    for (int code = 0; code <= kLastEaseCode; ++code) {
        const EaseCase& c = kEases[code];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.ease), code);
        EXPECT_EQ(easeFromCode(code), c.ease);
        EXPECT_EQ(easeName(c.ease), c.name);
        EXPECT_EQ(evaluateEase(c.ease, 0, 1), 0.0f);
        EXPECT_EQ(evaluateEase(c.ease, 1, 1), 1.0f);
        EXPECT_NEAR(evaluateEase(c.ease, 0.5f, 1), c.half, 1e-6);
        // The duration only scales time.
        EXPECT_NEAR(evaluateEase(c.ease, 1.5f, 3), c.half, 1e-6);
        EXPECT_EQ(evaluateEase(c.ease, -1, 1), 0.0f);
        EXPECT_EQ(evaluateEase(c.ease, 2, 1), 1.0f);
    }
    EXPECT_EQ(easeFromCode(36), Ease::Unset);
    EXPECT_EQ(easeFromCode(-1), Ease::Unset);
}

TEST(Ease, UnsetFollowsTheConfiguredDefault) {
    setDefaultEase(Ease::InQuad);
    EXPECT_FLOAT_EQ(evaluateEase(Ease::Unset, 0.5f, 1), 0.25f);
    setDefaultEase(Ease::Unset); // restores OutQuad
    EXPECT_EQ(defaultEase(), Ease::OutQuad);
    EXPECT_FLOAT_EQ(evaluateEase(Ease::Unset, 0.5f, 1), 0.75f);
}

TEST(Ease, BackAndElasticTakeTheirParameters) {
    // No overshoot: InBack is a plain cubic.
    EXPECT_NEAR(evaluateEase(Ease::InBack, 0.5f, 1, 0), 0.125, 1e-6);
    // Amplitude 1, period 0.3: the classic elastic halfway value.
    EXPECT_NEAR(evaluateEase(Ease::OutElastic, 0.5f, 1, 1, 0.3f), 1.015625, 1e-6);
    // A period of 0 means 0.3 of the duration.
    EXPECT_NEAR(evaluateEase(Ease::OutElastic, 1, 2, 1, 0),
                evaluateEase(Ease::OutElastic, 1, 2, 1, 0.6f), 1e-6);
}

TEST(Ease, FlashReachesTheEndAsOftenAsAskedAndDecaysWithPeriod) {
    // Three reaches: five half-swings, at the end on odd fifths, back at the start on even ones.
    struct Point {
        float time;
        float period;
        double value;
    };
    constexpr Point kPoints[] = {
        {0.2f, 0, 1},   {0.4f, 0, 0},    {0.6f, 0, 1},   {0.8f, 0, 0},
        {0.1f, 0, 0.5}, {0.3f, 0, 0.5},  {0.4f, 1, 0.4}, // the dip only goes down to 1 - 0.6
        {0.8f, 1, 0.8}, {0.8f, 2, 0.96}, {0.2f, 2, 1},
    };
    for (const Point& p : kPoints) {
        SCOPED_TRACE(testing::Message() << "t " << p.time << " period " << p.period);
        EXPECT_NEAR(evaluateEase(Ease::Flash, p.time, 1, 3, p.period), p.value, 1e-5);
    }
    // One reach is a straight line.
    EXPECT_NEAR(evaluateEase(Ease::Flash, 0.3f, 1, 1), 0.3, 1e-6);
}

} // namespace
} // namespace lk
