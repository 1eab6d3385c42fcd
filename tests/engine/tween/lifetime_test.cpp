#include "TweenFixture.h"
#include "engine/object/Handle.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ValueTween.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace lk::test {
namespace {

class LifetimeTest : public TweenTest {};

TEST_F(LifetimeTest, DestroyingTheTargetKillsItsTweensWithoutTouchingIt) {
    // The transform is read in every update: a tween that went on touching it after its object
    // is gone would read freed memory (the sanitizer build reports that).
    int updates = 0;
    int completions = 0;
    auto tween = tweenPosition(target(), {4, 0, 0}, 1);
    tween->onUpdate([&] { ++updates; }).onComplete([&] { ++completions; });
    frames(1);
    EXPECT_EQ(updates, 1);

    player.destroy(*object); // happens at the end of the frame; the tween stops at once
    frames(1);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(tween->isActive());
    frames(4);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::get().activeCount(), 0u);
    tween->complete(); // on a dead tween: nothing
    EXPECT_EQ(completions, 0);
}

TEST_F(LifetimeTest, LinkedValueTweenDiesWithItsTargetAndCallbacksThatDestroyStopIt) {
    float value = 0;
    SceneObject* other = SceneObject::create("Other");
    auto linked = tweenFloat([&] { return value; }, [&](float v) { value = v; }, 1, 1);
    linked->setTarget(other).setEase(Ease::Linear);
    // The callback destroys the target at once: the tween must not render again.
    int stepsAfter = 0;
    auto shrinking = tweenLocalScale(target(), {0, 0, 0}, 0.25f);
    shrinking->setLoops(-1).onStepComplete([&] {
        if (object != nullptr) {
            player.destroyImmediate(*object);
            object = nullptr;
        } else {
            ++stepsAfter;
        }
    });
    frames(1);
    EXPECT_FALSE(shrinking->isActive());
    EXPECT_FLOAT_EQ(value, 0.25f);
    destroyImmediate(other);
    frames(1);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FALSE(linked->isActive());
    EXPECT_EQ(stepsAfter, 0);
}

TEST_F(LifetimeTest, KillCompletePauseAndPlay) {
    struct Case {
        const char* name;
        void (*control)(Tween&);
        float x;        // after the control call
        bool completed; // onComplete ran
        bool active;    // still running
    };
    const Case cases[] = {
        {"kill", [](Tween& t) { t.kill(); }, 1, false, false},
        {"kill and complete", [](Tween& t) { t.kill(true); }, 4, true, false},
        {"complete", [](Tween& t) { t.complete(); }, 4, true, false},
        {"pause", [](Tween& t) { t.pause(); }, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target().setPosition({0, 0, 0});
        bool completed = false;
        auto tween = tweenPositionX(target(), 4, 1);
        tween->setEase(Ease::Linear).onComplete([&] { completed = true; });
        frames(1);
        c.control(*tween);
        frames(2);
        EXPECT_EQ(position().x, c.x);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(tween->isActive(), c.active);
        tween->kill();
    }

    target().setPosition({0, 0, 0});
    auto tween = tweenPositionX(target(), 4, 1);
    tween->setEase(Ease::Linear);
    frames(1);
    tween->pause();
    frames(3);
    tween->play(); // resumes where it stopped
    frames(1);
    EXPECT_EQ(position().x, 2);
    EXPECT_EQ(Tweens::get().killTarget(target()), 1u);
    EXPECT_FALSE(tween->isActive());
}

TEST_F(LifetimeTest, TweensMadeInCallbacksStartNextFrameAndFailuresAreContained) {
    std::vector<float> xs;
    tweenPositionX(target(), 1, 0.25f)->setEase(Ease::Linear).onComplete([&] {
        // Made during the Tween phase: not moved in this frame.
        tweenPositionX(target(), 3, 0.5f)->setEase(Ease::Linear).onUpdate([&] {
            xs.push_back(position().x);
        });
    });
    float other = 0;
    tweenFloat([] { return 0.0f; }, [&](float v) { other = v; }, 1, 1)
        ->setEase(Ease::Linear)
        .onUpdate([] { throw std::runtime_error("boom"); });
    frames(1);
    EXPECT_EQ(position().x, 1);
    EXPECT_TRUE(xs.empty());
    frames(2);
    EXPECT_EQ(xs, (std::vector<float>{2, 3}));
    EXPECT_FLOAT_EQ(other, 0.75f); // the throwing callback did not stop anything else
    EXPECT_TRUE(logs.contains(log::Level::Error, "boom"));
}

TEST(TweenLibrary, GoesAwayWithItsPlayerAndTheNextPlayerGetsAFreshOne) {
    log::Capture logs;
    TweenPtr orphan;
    {
        Player player(std::make_unique<SimulatedClock>(0.25));
        orphan = tweenPositionX(SceneObject::create("A")->transform(), 4, 1);
        player.run(1);
        EXPECT_TRUE(orphan->isActive());
    }
    EXPECT_FALSE(orphan->isActive()); // killed with its library
    EXPECT_THROW(Tweens::get(), std::logic_error);

    Player player(std::make_unique<SimulatedClock>(0.25));
    EXPECT_EQ(Tweens::get().activeCount(), 0u);
    SceneObject* b = SceneObject::create("B");
    tweenPositionX(b->transform(), 4, 1)->setEase(Ease::Linear);
    player.run(1);
    EXPECT_EQ(b->transform().position().x, 1); // the new player's Tween phase moves it
}

} // namespace
} // namespace lk::test
