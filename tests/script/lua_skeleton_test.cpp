// Skeletons as scripts reach them: the UI graphic, queued animations, events and skins.

#include "engine/skeletal/SkeletonFixture.h"
#include "engine/skeletal/SkeletonUIGraphic.h"
#include "support/ScriptUiFixture.h"

#include <gtest/gtest.h>

namespace lumenkite {
namespace {

using test::ScriptUiTest;

TEST_F(ScriptUiTest, SkeletonUIGraphicsPlayQueueAndSendEventsToScripts) {
    lk::SceneObject* o = lk::SceneObject::create("Hero", true);
    auto* graphic = o->addComponent<lk::SkeletonUIGraphic>();
    graphic->skeletonData = lk::test::armSkeleton();
    host("");
    // first and queued are globals so that later chunks can still reach them. SetSkin returns
    // false for an unknown name and keeps the skin 'big', and AddAnimation answers an unknown
    // animation with nil instead of raising an error.
    ASSERT_EQ(run(R"(
        heard = {}
        local g = lk.SceneObject.Find('Hero'):GetComponent('SkeletonUIGraphic')
        local state = g.state
        state:OnEvent(function(entry, name, i) heard[#heard + 1] = entry.animationName .. ':' .. name .. ':' .. i end)
        first = state:SetAnimation(0, 'raise', false)
        queued = state:AddAnimation(0, 'rest', true)
        state:SetMix('raise', 'rest', 0.25)
        skinned = tostring(g:SetSkin('big')) .. ' ' .. tostring(g:SetSkin('none')) .. ' ' .. g.skin
        unknown = state:AddAnimation(0, 'nothing', true) == nil
    )"),
              "");
    EXPECT_EQ(global("skinned"), "true false big");
    EXPECT_EQ(global("unknown"), "true");
    player.run(2); // 0.5 s frames: raise ends, rest follows with a fade
    ASSERT_EQ(
        run("r = table.concat(heard, ',') now = g_now or "
            "lk.SceneObject.Find('Hero'):GetComponent('SkeletonUIGraphic').state:GetCurrent(0)."
            "animationName mix = queued.mixDuration"),
        "");
    // The listener sits on the state, not on one entry, so it takes the animation name from the
    // entry it is given. The number is the event's integer value.
    EXPECT_EQ(global("r"), "raise:lift:1,raise:top:2");
    EXPECT_EQ(global("now"), "rest");
    // SetMix was called after 'rest' had been queued, yet the queued entry still ends up with the
    // 0.25 s fade.
    EXPECT_EQ(global("mix"), "0.25");
}

} // namespace
} // namespace lumenkite
