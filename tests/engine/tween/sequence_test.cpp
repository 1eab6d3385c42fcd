#include "TweenFixture.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ValueTween.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace lk::test {
namespace {

class SequenceTest : public TweenTest {
protected:
    // A Linear tween of `value` to `end` over `duration` seconds.
    TweenPtr to(float end, float duration) {
        TweenPtr t =
            tweenFloat([this] { return value; }, [this](float v) { value = v; }, end, duration);
        t->setEase(Ease::Linear);
        return t;
    }
    std::vector<float> run(int n) {
        std::vector<float> seen;
        for (int i = 0; i < n; ++i) {
            frames(1);
            seen.push_back(value);
        }
        return seen;
    }

    float value = 0;
    std::vector<std::string> calls;
};

TEST_F(SequenceTest, AppendJoinIntervalCallbackAndInsertBuildOneTimeline) {
    float scale = 0;
    TweenPtr joined = tweenFloat([&] { return scale; }, [&](float v) { scale = v; }, 1, 0.5f);
    joined->setEase(Ease::Linear).onComplete([this] { calls.push_back("scale"); });
    SequencePtr s = makeSequence();
    s->append(to(4, 0.5f)) // 0 .. 0.5
        .join(joined)
        .appendInterval(0.5f)                                // 0.5 .. 1
        .appendCallback([this] { calls.push_back("at 1"); }) // at 1
        .append(to(0, 0.5f))                                 // 1 .. 1.5
        .insertCallback(0.25f, [this] { calls.push_back("at 0.25"); });
    s->onComplete([this] { calls.push_back("done"); });
    EXPECT_FLOAT_EQ(s->duration(), 1.5f);
    EXPECT_EQ(Tweens::get().activeCount(), 1u); // the nested tweens left the library's list

    EXPECT_EQ(run(6), (std::vector<float>{2, 4, 4, 4, 2, 0}));
    EXPECT_FLOAT_EQ(scale, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"at 0.25", "scale", "at 1", "done"}));
    EXPECT_FALSE(s->isActive());
}

TEST_F(SequenceTest, PrependShiftsEverythingAndNestedSequencesPlayInside) {
    SequencePtr inner = makeSequence();
    inner->append(to(2, 0.5f)).append(to(4, 0.5f));
    SequencePtr outer = makeSequence();
    outer->append(inner).prepend(to(-2, 0.5f)).prependInterval(0.25f);
    EXPECT_FLOAT_EQ(outer->duration(), 1.75f);
    // 0.25 s of nothing, then -2 over 0.5 s, then the inner 2 and 4.
    EXPECT_EQ(run(7), (std::vector<float>{0, -1, -2, 0, 2, 3, 4}));
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwardsAndRestartsReplayIt) {
    SequencePtr s = makeSequence();
    s->append(to(4, 0.5f)).insertCallback(0.25f, [this] { calls.push_back("cb"); });
    s->setLoops(2, LoopType::Yoyo);
    EXPECT_EQ(run(4), (std::vector<float>{2, 4, 2, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"cb", "cb"})); // passed both ways

    value = 0;
    calls.clear();
    SequencePtr r = makeSequence();
    r->append(to(4, 0.5f)).setLoops(2, LoopType::Restart);
    EXPECT_EQ(run(4), (std::vector<float>{2, 4, 2, 4}));
}

TEST_F(SequenceTest, KillingASequenceKillsItsTweensAndBadInsertsAreRefused) {
    TweenPtr nested = to(4, 1);
    SequencePtr s = makeSequence();
    s->append(nested);
    EXPECT_THROW(s->append(nested), std::invalid_argument); // already in a sequence
    EXPECT_THROW(s->append(s), std::invalid_argument);
    TweenPtr killed = to(1, 1);
    killed->kill();
    EXPECT_THROW(s->append(killed), std::invalid_argument);
    nested->pause(); // controlled through the sequence only
    frames(1);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_THROW(s->appendInterval(1), std::logic_error); // started
    s->kill();
    EXPECT_FALSE(nested->isActive());
}

} // namespace
} // namespace lk::test
