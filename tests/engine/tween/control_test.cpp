#include "TweenFixture.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ValueTween.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lk::test {
namespace {

class ControlTest : public TweenTest {
protected:
    // A Linear tween of `value` from 0 to 4 in 1 s (four frames), every callback journaled.
    TweenPtr watched(float duration = 1) {
        TweenPtr t =
            tweenFloat([this] { return value; }, [this](float v) { value = v; }, 4, duration);
        t->setEase(Ease::Linear)
            .onStart([this] { calls.push_back("start"); })
            .onPlay([this] { calls.push_back("play"); })
            .onPause([this] { calls.push_back("pause"); })
            .onRewind([this] { calls.push_back("rewind"); })
            .onUpdate([this] { calls.push_back("update " + std::to_string(int(value))); })
            .onStepComplete([this] { calls.push_back("step"); })
            .onComplete([this] { calls.push_back("complete"); })
            .onKill([this] { calls.push_back("kill"); });
        return t;
    }

    float value = 0;
    std::vector<std::string> calls;
};

TEST_F(ControlTest, CallbacksRunInLifeOrder) {
    TweenPtr t = watched(0.5f);
    t->setLoops(2).setDelay(0.25f);
    frames(1); // the delay is over at the end of the frame: the tween starts
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "play", "update 0"}));
    calls.clear();
    frames(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"update 2", "update 4", "step", "update 2",
                                               "update 4", "step", "complete", "kill"}));
}

TEST_F(ControlTest, PauseGoToRewindRestartAndBackwards) {
    TweenPtr t = watched();
    t->setAutoKill(false);
    frames(1);
    t->pause();
    frames(2);
    EXPECT_FLOAT_EQ(value, 1);
    t->goTo(0.75f);
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_FALSE(t->isPlaying());
    t->play();
    frames(1);
    EXPECT_TRUE(t->isComplete());
    EXPECT_TRUE(t->isActive()); // no auto kill: waits at its end
    calls.clear();
    t->playBackwards();
    frames(4);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_EQ(calls.back(), "rewind"); // reached the start backwards
    EXPECT_FALSE(t->isPlaying());
    t->restart();
    frames(2);
    EXPECT_FLOAT_EQ(value, 2);
    t->rewind();
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_FALSE(t->isPlaying());
    t->flip();
    EXPECT_TRUE(t->isBackwards());
}

TEST_F(ControlTest, TimeScalesAutoPlayAndAutoKillDefaults) {
    TweenPtr slow = watched();
    slow->setTimeScale(0.5f);
    Tweens::get().setTimeScale(2); // on top of each tween's own
    frames(1);
    EXPECT_FLOAT_EQ(value, 1);
    Tweens::get().setTimeScale(1);
    slow->kill();

    tweenDefaults().autoPlay = AutoPlay::None;
    tweenDefaults().autoKill = false;
    float other = 0;
    TweenPtr waiting = tweenFloat([&] { return other; }, [&](float v) { other = v; }, 1, 0.25f);
    tweenDefaults() = TweenDefaults{};
    frames(1);
    EXPECT_FLOAT_EQ(other, 0);
    EXPECT_EQ(Tweens::get().playingCount(), 0u);
    waiting->play();
    frames(1);
    EXPECT_FLOAT_EQ(other, 1);
    EXPECT_TRUE(waiting->isActive());
}

TEST_F(ControlTest, GroupsByIdAndTargetAndCounts) {
    TweenPtr a = tweenPositionX(target(), 4, 1);
    TweenPtr b = tweenLocalScale(target(), {2, 2, 2}, 1);
    TweenPtr c = watched();
    c->setId("hud");
    EXPECT_EQ(Tweens::get().tweensOfTarget(target()).size(), 2u);
    EXPECT_EQ(Tweens::get().control(Tweens::Control::Pause, target()), 2u);
    EXPECT_EQ(Tweens::get().playingCount(), 1u);
    EXPECT_EQ(Tweens::get().tweensById("hud").size(), 1u);
    EXPECT_EQ(Tweens::get().goTo("hud", 0.5f), 1u);
    EXPECT_FLOAT_EQ(value, 2);
    EXPECT_EQ(Tweens::get().killId("hud"), 1u);
    EXPECT_EQ(Tweens::get().control(Tweens::Control::Play), 2u);
    EXPECT_EQ(Tweens::get().playingCount(), 2u);
    EXPECT_EQ(Tweens::get().activeCount(), 2u);
}

TEST_F(ControlTest, UpdateTypesPickThePassThatMovesTheTween) {
    player.time().setFixedDeltaTime(0.125f); // two physics steps a 0.25 s frame
    float normal = 0, late = 0, fixed = 0, manual = 0;
    auto make = [](float& v, UpdateType type) {
        tweenFloat([&v] { return v; }, [&v](float x) { v = x; }, 10, 10)
            ->setEase(Ease::Linear)
            .setUpdate(type);
    };
    make(normal, UpdateType::Normal);
    make(late, UpdateType::Late);
    make(fixed, UpdateType::Fixed);
    make(manual, UpdateType::Manual);
    frames(1);
    EXPECT_FLOAT_EQ(normal, 0.25f);
    EXPECT_FLOAT_EQ(late, 0.25f);
    EXPECT_NEAR(fixed, 0.25f, 1e-5f);
    EXPECT_EQ(manual, 0);
    Tweens::get().manualUpdate(1, 1);
    EXPECT_FLOAT_EQ(manual, 1);
}

TEST_F(ControlTest, FromSpeedBasedAxisConstraintAndWholeNumbers) {
    target().setPosition({1, 1, 1});
    TweenPtr from = tweenPosition(target(), {5, 1, 1}, 1);
    from->setEase(Ease::Linear).setFrom();
    EXPECT_EQ(position().x, 5); // at once, not at the first update
    frames(1);
    EXPECT_FLOAT_EQ(position().x, 4);
    from->kill();

    TweenPtr speed = tweenPosition(target(), {4, 5, 1}, 10); // 10 units a second
    speed->setEase(Ease::Linear).setSpeedBased();
    frames(1);
    EXPECT_FLOAT_EQ(speed->duration(), 0.4f); // 4 units from (4, 1, 1)
    speed->kill();

    target().setPosition({0, 0, 0});
    TweenPtr axis = tweenPosition(target(), {8, 8, 8}, 1);
    axis->setEase(Ease::Linear).setAxisConstraint(AxisConstraint::Y);
    frames(1);
    EXPECT_EQ(position(), (Vec3{0, 2, 0}));
    axis->kill();

    std::vector<int> counted;
    tweenInt([] { return 0; }, [&](int v) { counted.push_back(v); }, 3, 1)->setEase(Ease::Linear);
    frames(4);
    EXPECT_EQ(counted, (std::vector<int>{1, 2, 2, 3})); // 0.75, 1.5, 2.25, 3 rounded
}

} // namespace
} // namespace lk::test
