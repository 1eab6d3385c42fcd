#include "TweenFixture.h"
#include "engine/tween/ValueTween.h"

#include <gtest/gtest.h>
#include <vector>

namespace lk::test {
namespace {

class LoopTest : public TweenTest {
protected:
    // A Linear tween of `value` from 0 to 4 in 0.5 s (two frames).
    TweenPtr tweenValue(int loops, LoopType type) {
        auto tween = tweenFloat([this] { return value; }, [this](float v) { value = v; }, 4, 0.5f);
        tween->setEase(Ease::Linear)
            .setLoops(loops, type)
            .onStepComplete([this] { ++steps; })
            .onComplete([this] { ++completions; });
        return tween;
    }

    float value = 0;
    int steps = 0;
    int completions = 0;
};

TEST_F(LoopTest, EachLoopTypeRunsItsCyclesAndEndsOnTheLastCyclesEnd) {
    struct Case {
        const char* name;
        LoopType type;
        std::vector<float> values; // after each frame, three cycles
    };
    const Case cases[] = {
        {"restart", LoopType::Restart, {2, 4, 2, 4, 2, 4}},
        {"yoyo", LoopType::Yoyo, {2, 4, 2, 0, 2, 4}},
        {"incremental", LoopType::Incremental, {2, 4, 6, 8, 10, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        steps = completions = 0;
        TweenPtr tween = tweenValue(3, c.type);
        std::vector<float> seen;
        for (std::size_t frame = 0; frame < c.values.size(); ++frame) {
            frames(1);
            seen.push_back(value);
            EXPECT_EQ(steps, static_cast<int>(frame + 1) / 2);
            EXPECT_EQ(completions, frame + 1 == c.values.size() ? 1 : 0);
        }
        EXPECT_EQ(seen, c.values);
        EXPECT_TRUE(tween->isComplete());
        EXPECT_EQ(tween->completedLoops(), 3);
        frames(2);
        EXPECT_EQ(value, c.values.back());
    }
}

TEST_F(LoopTest, YoyoRunsTheEaseBackwards) {
    auto tween = tweenValue(2, LoopType::Yoyo);
    tween->setEase(Ease::InQuad);
    frames(1);
    EXPECT_FLOAT_EQ(value, 1); // InQuad halfway: a quarter
    frames(2);
    EXPECT_FLOAT_EQ(value, 1); // on the way back, at the same point of the curve
    frames(1);
    EXPECT_EQ(value, 0);
}

TEST_F(LoopTest, EndlessLoopNeverCompletesAndRestartsFromItsStart) {
    TweenPtr tween = tweenValue(-1, LoopType::Restart);
    for (int frame = 1; frame <= 40; ++frame) {
        frames(1);
        ASSERT_EQ(value, frame % 2 == 1 ? 2 : 4) << frame;
    }
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(steps, 20);
    EXPECT_TRUE(tween->isActive());

    // Completing an endless tween ends its current cycle without the completion callback.
    frames(1);
    tween->complete();
    EXPECT_EQ(value, 4);
    EXPECT_EQ(steps, 21);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween->isActive());
}

TEST_F(LoopTest, FrameSpanningSeveralCyclesRunsEachStep) {
    TweenPtr tween = tweenValue(5, LoopType::Incremental);
    tween->setDelay(0.25f);
    player.time().setTimeScale(5); // a frame of 1.25 s of game time: the delay and 2 cycles
    frames(1);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(value, 8);
    frames(2); // past the end: exactly the end of the fifth cycle
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 20);
}

} // namespace
} // namespace lk::test
