// The tween library as scripts reach it: sequences, callbacks, control by id, the ease factory,
// tween parameters and waiting for a tween in a coroutine. (The engine tests cover the timing
// rules; these check that the script side reaches them.)

#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "support/ScriptUiFixture.h"

#include <gtest/gtest.h>

namespace lumenkite {
namespace {

using test::ScriptTest;
using test::ScriptUiTest;

TEST_F(ScriptTest, SequencesCallbacksAndGroupedControlFromLua) {
    lk::SceneObject::create("Mover");
    host("");
    // The sequence lasts 1 + 0.5 + 0.5 = 2 s: the move, the interval, then the scaling. The
    // callback appended between them takes no time. The coroutine starts waiting before any frame
    // has run.
    ASSERT_EQ(run(R"(
        log = {}
        local function note(s) log[#log + 1] = s end
        local t = lk.SceneObject.Find('Mover').transform
        local move = lk.Tween.Position(t, lk.Vector3.new(4, 0, 0), 1):SetEase(lk.Ease.Linear)
            :OnStart(function() note('start') end):OnComplete(function() note('move done') end)
        seq = lk.Sequence.new()
            :Append(move)
            :AppendCallback(function() note('at 1') end)
            :AppendInterval(0.5)
            :Append(lk.Tween.LocalScale(t, lk.Vector3.new(2, 2, 2), 0.5):SetEase(lk.Ease.Linear))
            :SetId('intro')
            :OnComplete(function() note('seq done') end)
            :OnKill(function() note('killed') end)
        kind = seq.tweenType
        length = seq.duration
        lk.StartCoroutine(function()
            coroutine.yield(seq:WaitForCompletion())
            note('waited')
        end)
    )"),
              "");
    EXPECT_EQ(global("kind"), "1");
    EXPECT_EQ(global("length"), "2.0");
    player.run(1); // 0.5 s frames
    ASSERT_EQ(run("paused = lk.Tweens.Pause('intro') x = "
                  "lk.SceneObject.Find('Mover').transform.position.x"),
              "");
    // Pause returns how many tweens it reached. The id belongs to the sequence alone, so the move
    // inside it is not counted separately.
    EXPECT_EQ(global("paused"), "1");
    // One frame of 0.5 s is half of the linear 1 s move from 0 to 4, hence 2.
    EXPECT_EQ(global("x"), "2.0");
    player.run(2);
    ASSERT_EQ(run("lk.Tweens.Play('intro') playing = lk.Tweens.playingCount"), "");
    EXPECT_EQ(global("playing"), "1");
    // After the pause 1.5 s of the sequence are left, which is three frames; five leave room for
    // the kill callback and the waiting coroutine.
    player.run(5);
    ASSERT_EQ(run("r = table.concat(log, ',')"), "");
    // The move's own completion comes before the callback appended behind it. At the end the
    // sequence completes first, is then killed, and only after that does the coroutine go on.
    EXPECT_EQ(global("r"), "start,move done,at 1,seq done,killed,waited");
}

TEST_F(ScriptUiTest, EaseFactoryParamsTextAndEnumerationsFromLua) {
    lk::SceneObject* labelObject = lk::SceneObject::create("Label", true);
    auto* label = labelObject->addComponent<lk::TextLabel>();
    label->setText("-----");
    host("");
    // The curve takes one key by position and the other by field name. TweenParams carries the
    // ease and the loops over to the tween through SetAs, and the setter collects the values it
    // receives for the check at the end.
    ASSERT_EQ(run(R"(
        local curve = lk.EaseFactory.FromCurve({{0, 0, 0, 0}, {time = 1, value = 1}})
        half = curve:Evaluate(0.5, 1)
        stepped = lk.EaseFactory.StopMotion(2, lk.Ease.Linear):Evaluate(0.9, 1)
        eased = lk.Tween.EasedValue(0, 10, 0.5, lk.EaseFactory.WithParameters(lk.Ease.Linear, 1))
        values = {}
        local params = lk.TweenParams.new()
        params:SetEase(curve)
        params:SetLoops(2, lk.LoopType.Yoyo)
        params:OnUpdate(function() end)
        local v = 0
        tween = lk.Tween.To(function() return v end, function(x) v = x values[#values + 1] = x end, 8, 1)
            :SetAs(params)
        local label = lk.SceneObject.Find('Label'):GetComponent('TextLabel')
        lk.Tween.Text(label, 'abcde', 1, lk.ScrambleMode.Uppercase):SetEase(lk.Ease.Linear)
        enums = table.concat({lk.UpdateType.Fixed, lk.PathType.CatmullRom, lk.PathMode.Sidescroller2D,
                              lk.AxisConstraint.Z, lk.AutoPlay.All, lk.LogBehaviour.ErrorsOnly,
                              lk.ScrambleMode.Custom, lk.TweenType.Callback, lk.RotateMode.Beyond360}, ' ')
        bad = select(2, pcall(function() lk.Tween.To(function() return 'x' end, print, 'x', 1) end))
    )"),
              "");
    EXPECT_EQ(global("half"), "0.5");
    // StopMotion(2) moves in two steps per second, so at 0.9 s the value still stands at the step
    // reached at 0.5 s.
    EXPECT_EQ(global("stepped"), "0.5");
    EXPECT_EQ(global("eased"), "5.0");
    EXPECT_EQ(global("enums"), "2 1 3 8 3 2 5 2 1");
    // The getter returns a string, which this tween cannot animate; the error has to list the
    // types that are accepted.
    EXPECT_NE(global("bad").find("lk.Vector2, lk.Vector3"), std::string::npos) << global("bad");
    player.run(1);
    std::string half = label->text();
    EXPECT_EQ(half.substr(0, 3), "abc"); // round(2.5) characters of the end text, then A-Z
    // No dash may remain, so the scrambled part has already replaced the old text "-----" after
    // the first three characters.
    EXPECT_EQ(half.find_first_not_of("abcABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << half;
    player.run(3);
    ASSERT_EQ(run("r = table.concat(values, ' ') active = tween.isActive"), "");
    // One value for each of the four 0.5 s frames: up to 8 in the first loop, back down to 0 in
    // the second.
    EXPECT_EQ(global("r"), "4.0 8.0 4.0 0.0"); // the curve, yoyo twice
    EXPECT_EQ(label->text(), "abcde");
}

} // namespace
} // namespace lumenkite
