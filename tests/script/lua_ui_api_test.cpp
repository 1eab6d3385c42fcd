/*
 * Exercises the bridge between Lua and the UI: listeners added from scripts, events sent by
 * scripts, and helper functions on LuaMgr that take engine objects. Most tests build the objects
 * in C++, start the host, register Lua functions in one chunk, and then trigger the event from
 * either side. The Lua functions leave their results in globals, which the test reads afterwards.
 * Return values of run() are checked as well, since a non-empty string means that the chunk itself
 * failed.
 */
#include "engine/animation/Animation.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/InputField.h"
#include "support/ScriptUiFixture.h"

#include <gtest/gtest.h>

namespace lumenkite {
namespace {

using test::ScriptUiTest;

TEST_F(ScriptUiTest, ExecuteFunctionDeliversEachKindToExactlyThatObject) {
    lk::SceneObject* parent = element("Parent");
    element("Child", {}, parent);
    host("");
    // Parent listens to every kind in lk.EventTriggerType and records the name, so an event
    // delivered under a wrong or additional kind would show up in calls. Child gets no listeners.
    ASSERT_EQ(run(R"(
        calls = {}
        local function listen(path)
            local trigger = lk.EventTrigger.Get(lk.SceneObject.Find(path))
            for name, kind in pairs(lk.EventTriggerType) do
                trigger:AddListener(kind, function(data)
                    calls[#calls + 1] = path .. ':' .. name
                    fresh = data ~= nil and not data.dragging and data.pointerPress == nil
                end)
            end
        end
        listen('Canvas/Parent')
        child = lk.SceneObject.Find('Canvas/Parent/Child')
        parent = lk.SceneObject.Find('Canvas/Parent')
    )"),
              "");
    struct Case {
        const char* chunk;
        const char* calls; // concatenated
    };
    // The names scripts use differ from the enumeration, for example 'dragEnd' for EndDrag, and
    // are case-sensitive: 'click' and 'PointClick' are ignored without an error. The last case
    // shows that an event sent to Child does not climb to its parent's listeners.
    for (const Case& c : {
             Case{"LuaMgr.ExecuteFunction(parent, 'pointClick')", "Canvas/Parent:PointerClick"},
             Case{"LuaMgr.ExecuteFunction(parent, 'beginDrag')", "Canvas/Parent:BeginDrag"},
             Case{"LuaMgr.ExecuteFunction(parent, 'drag')", "Canvas/Parent:Drag"},
             Case{"LuaMgr.ExecuteFunction(parent, 'dragEnd')", "Canvas/Parent:EndDrag"},
             Case{"LuaMgr.ExecuteFunction(parent, 'click')", ""},
             Case{"LuaMgr.ExecuteFunction(parent, 'PointClick')", ""},
             Case{"LuaMgr.ExecuteFunction(child, 'pointClick')", ""},
         }) {
        // Both globals are reset in the same chunk that sends the event, so a value from the
        // previous case cannot satisfy the checks.
        ASSERT_EQ(
            run(std::string("calls = {} fresh = nil ") + c.chunk + " r = table.concat(calls, ',')"),
            "")
            << c.chunk;
        EXPECT_EQ(global("r"), c.calls) << c.chunk;
        // Where no call is expected no listener ran, so fresh is still nil and there is nothing to
        // check.
        if (*c.calls != '\0') {
            EXPECT_EQ(global("fresh"), "true") << "a fresh pointer record: " << c.chunk;
        }
    }
}

TEST_F(ScriptUiTest, ButtonListenersFromLuaHearClicksUntilRemoved) {
    element("Play")->addComponent<lk::Button>();
    host("");
    // count is a global function because RemoveListener needs the very same function value again.
    // The listener that raises an error is registered first on purpose.
    ASSERT_EQ(run(R"(
        clicks = 0
        button = lk.SceneObject.Find('Canvas/Play'):GetComponent('Button')
        function count() clicks = clicks + 1 end
        button.onClick:AddListener(function() error('listener broke') end)
        button.onClick:AddListener(count)
    )"),
              "");
    clickAt({400, 300});
    // count stands behind the failing listener, so a 1 here means that an error in one listener is
    // logged and the rest still run.
    EXPECT_EQ(global("clicks"), "1");
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "listener broke")) << logs.dump();
    ASSERT_EQ(run("removed = button.onClick:RemoveListener(count) again = "
                  "button.onClick:RemoveListener(count) n = button.onClick.listenerCount"),
              "");
    EXPECT_EQ(global("removed"), "true");
    EXPECT_EQ(global("again"), "false");
    // The failing listener is the one left. Removing count a second time returned false and did
    // not take away another entry.
    EXPECT_EQ(global("n"), "1");
    clickAt({400, 300});
    EXPECT_EQ(global("clicks"), "1");
}

TEST_F(ScriptUiTest, InputFieldEventsPassTheirText) {
    element("Name")->addComponent<lk::InputField>();
    host("");
    // Assigning text from a script fires onValueChanged like typing would, but it does not end the
    // edit, so ended is never set.
    ASSERT_EQ(run(R"(
        field = lk.SceneObject.Find('Canvas/Name'):GetComponent('InputField')
        field.onValueChanged:AddListener(function(t) changed = t end)
        field.onEndEdit:AddListener(function(t) ended = t end)
        field.text = 'Ada'
    )"),
              "");
    EXPECT_EQ(global("changed"), "Ada");
    EXPECT_EQ(global("ended"), "nil") << "the two lists are distinct";
}

TEST_F(ScriptUiTest, DropdownValueChangedTwiceCallsBothWithTheDropdown) {
    auto* dropdown = element("Speed")->addComponent<lk::Dropdown>();
    dropdown->addOptions({"slow", "fast"});
    host("");
    // The first listener yields d.value only if its argument equals the script's own dropdown
    // object; otherwise it stores false, which table.concat refuses with an error. The second adds
    // 10 to tell the two apart.
    ASSERT_EQ(run(R"(
        calls = {}
        dropdown = lk.SceneObject.Find('Canvas/Speed'):GetComponent('Dropdown')
        LuaMgr.DropdownValueChanged(dropdown, function(d) calls[#calls + 1] = (d == dropdown) and d.value end)
        LuaMgr.DropdownValueChanged(dropdown, function(d) calls[#calls + 1] = 10 + d.value end)
    )"),
              "");
    dropdown->setValue(1);
    ASSERT_EQ(run("r = table.concat(calls, ',')"), "");
    // Registering a second function adds to the first instead of replacing it, and they run in
    // that order: 1, then 10 + 1.
    EXPECT_EQ(global("r"), "1,11");
}

TEST_F(ScriptUiTest, GetComponentsInChildrenFindsTheActiveCanvases) {
    lk::SceneObject* panel = element("Panel");
    panel->addComponent<lk::Canvas>();
    lk::SceneObject* hidden = element("Hidden", {}, panel);
    hidden->addComponent<lk::Canvas>();
    hidden->setActive(false);
    host("");
    // The search includes the object it starts from, so Canvas itself is listed first. Hidden has
    // a Canvas too but is inactive and must be left out.
    ASSERT_EQ(run(R"(
        local found = LuaMgr.GetComponentsInChildren(lk.SceneObject.Find('Canvas').transform)
        names = {}
        for i, c in ipairs(found) do names[i] = c.sceneObject.name end
        r = table.concat(names, ',')
    )"),
              "");
    EXPECT_EQ(global("r"), "Canvas,Panel");
}

TEST_F(ScriptUiTest, ResetAnimationPosesTheFirstFrameAndHoldsIt) {
    lk::SceneObject* walker = lk::SceneObject::create("Walker");
    auto* animation = walker->addComponent<lk::Animation>();
    lk::AnimationClip clip;
    clip.name = "walk";
    clip.loop = true;
    // x runs from 1 at 0 s to 9 at 2 s, so 1 identifies the first frame.
    clip.localPosition.keys = {lk::Keyframe3{0, {1, 0, 0}}, lk::Keyframe3{2, {9, 0, 0}}};
    animation->addClip(clip);
    animation->play("walk");
    player.run(2);
    // Makes sure that playback has moved the object away from the first frame; otherwise the check
    // after the reset would pass even if the reset did nothing.
    ASSERT_NE(walker->transform().localPosition().x, 1.0f);
    host("");
    // There is no clip called 'run'. That call must neither raise an error nor disturb the pose
    // set by the one before it.
    ASSERT_EQ(run("a = lk.SceneObject.Find('Walker'):GetComponent('Animation') "
                  "LuaMgr.ResetAnimation(a, 'walk') LuaMgr.ResetAnimation(a, 'run')"),
              "");
    EXPECT_FLOAT_EQ(walker->transform().localPosition().x, 1.0f);
    // The clip loops, so if it were still playing these frames would move x away from 1 again.
    player.run(2);
    EXPECT_FLOAT_EQ(walker->transform().localPosition().x, 1.0f) << "the clip stays stopped";
    EXPECT_FALSE(animation->isPlaying());
}

} // namespace
} // namespace lumenkite
