/*
 * Checks the `lk` tables that scripts use for coroutines, tweens, value types, input, physics and
 * preferences, together with some LuaMgr and CommonTools calls. Scenes are mostly built in C++,
 * looked up by name from Lua, and judged by Lua globals read back as strings, by the log or by the
 * C++ objects themselves. Frames pass only when a test calls player.step() or player.run(), so
 * expected counts follow from how many frames lie between the chunk and the check. The last test
 * compares the names bound in the running state with the annotation file for script editors.
 */
#include "core/CommonTools.h"
#include "engine/animation/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/widgets/Button.h"
#include "script/wrap/ScriptApi.h"
#include "support/ScriptUiFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace lumenkite {
namespace {

using test::ScriptTest;
using test::ScriptUiTest;

// An active behaviour to own coroutines.
lk::Behaviour* behaviourOn(const std::string& name) {
    // The Animation is here only as a concrete behaviour, one that scripts can fetch with
    // GetComponent('Animation'). The scene object owns it, so the returned pointer is good only as
    // long as that object lives.
    return lk::SceneObject::create(name)->addComponent<lk::Animation>();
}

TEST_F(ScriptTest, CoroutinesWaitForSecondsFramesAndConditions) {
    host("");
    // Each note carries the frame number at which the coroutine got there. `go` is not set yet, so
    // it reads as nil and holds the WaitUntil back.
    ASSERT_EQ(run(R"(
        steps = {}
        local function note(s) steps[#steps + 1] = s .. '@' .. lk.Time.frameCount end
        lk.StartCoroutine(function()
            note('start')
            coroutine.yield(lk.WaitForSeconds(1))
            note('seconds')
            coroutine.yield(lk.WaitForFrames(2))
            note('frames')
            coroutine.yield(lk.WaitUntil(function() return go end))
            note('until')
            coroutine.yield()
            note('next')
        end)
        r = table.concat(steps, ',')
    )"),
              "");
    EXPECT_EQ(global("r"), "start@0") << "runs at once up to its first yield";
    // One second is two frames, so the first wait ends at frame 2, and two more frames lead to
    // frame 4. Frames 5 and 6 pass with the condition still false.
    player.run(6); // 0.5 s frames
    ASSERT_EQ(run("go = true r = table.concat(steps, ',')"), "");
    EXPECT_EQ(global("r"), "start@0,seconds@2,frames@4");
    // `go` was set after frame 6, so the condition is first found true in frame 7, and the bare
    // yield then waits one frame more, until 8.
    player.run(2);
    ASSERT_EQ(run("r = table.concat(steps, ',')"), "");
    EXPECT_EQ(global("r"), "start@0,seconds@2,frames@4,until@7,next@8");
}

TEST_F(ScriptUiTest, CoroutinesStopWithTheirOwnerAndFailuresAreLogged) {
    lk::Behaviour* owner = behaviourOn("Owner");
    player.step();
    host("");
    // Only the first coroutine has an owner. The second fails after its first resume, and the
    // third yields a table, which is no valid wait, so its 100 must not appear in ticks.
    ASSERT_EQ(run(R"(
        ticks = 0
        local owner = lk.SceneObject.Find('Owner'):GetComponent('Animation')
        handle = lk.StartCoroutine(function() while true do ticks = ticks + 1 coroutine.yield() end end, owner)
        lk.StartCoroutine(function() coroutine.yield() error('coroutine broke') end)
        lk.StartCoroutine(function() coroutine.yield({}) ticks = ticks + 100 end)
    )"),
              "");
    // The loop ticks once when it is started and once in each of the two frames, which gives 3.
    // The two failing coroutines do not disturb it.
    player.run(2);
    ASSERT_EQ(run("running = lk.IsCoroutineRunning(handle)"), "");
    EXPECT_EQ(global("running"), "true");
    EXPECT_EQ(global("ticks"), "3");
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "coroutine broke"));
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "stack traceback"));
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "yielded a table"));
    player.destroy(*owner->sceneObject());
    player.run(3);
    ASSERT_EQ(run("running = lk.IsCoroutineRunning(handle)"), "");
    EXPECT_EQ(global("running"), "false");
    EXPECT_EQ(global("ticks"), "3") << "stopped as soon as its owner is being destroyed";
}

// An owned coroutine follows its owner's object, not the owner's enabled flag: disabling the
// behaviour leaves it running; deactivating or destroying the object stops it for good.
TEST_F(ScriptUiTest, AnOwnedCoroutineStopsWhenTheOwnersObjectIsDeactivated) {
    struct Case {
        const char* action; // Lua, with `owner` the owning behaviour
        bool running;
    };
    // The third case switches off the parent, not the owner's object itself: being inactive
    // through an ancestor stops the coroutine too.
    for (const Case& c : {
             Case{"owner.enabled = false", true},
             Case{"owner.sceneObject:SetActive(false)", false},
             Case{"owner.sceneObject.transform.parent.sceneObject:SetActive(false)", false},
             Case{"lk.Object.Destroy(owner.sceneObject)", false},
         }) {
        lk::SceneObject* root = lk::SceneObject::create("Root");
        lk::SceneObject* object = root->adoptChild(std::make_unique<lk::SceneObject>("Owner"));
        object->addComponent<lk::Animation>();
        // In the Destroy case the raw `object` pointer dangles after the frames below. The handle
        // gives null then, which is what the check before setActive relies on.
        lk::Handle<lk::SceneObject> owner(object);
        player.step();
        host("");
        ASSERT_EQ(run(R"(
            ticks = 0
            owner = lk.SceneObject.Find('Root'):FindChild('Owner'):GetComponent('Animation')
            handle = lk.StartCoroutine(function() while true do ticks = ticks + 1 coroutine.yield() end end, owner)
        )"),
                  "");
        ASSERT_EQ(run(c.action), "") << c.action;
        player.run(2);
        // Coming back does not restart a stopped coroutine.
        if (lk::SceneObject* alive = owner.get()) {
            alive->setActive(true);
        }
        // In the parent case it was the root that was switched off, so activating only the owner's
        // object would not bring it back.
        root->setActive(true);
        player.run(1);
        ASSERT_EQ(run("running = lk.IsCoroutineRunning(handle)"), "");
        EXPECT_EQ(global("running"), c.running ? "true" : "false") << c.action;
        // A surviving coroutine ticks at its start, in the two frames after the action and in the
        // one after the reactivation: 1 + 2 + 1 = 4. A stopped one keeps the single tick from its
        // start, because the action comes before any frame.
        EXPECT_EQ(global("ticks"), c.running ? "4" : "1") << c.action;
        // Each case builds its own state and its own 'Root'. The old state is disposed of first,
        // and the step after destroy() completes the removal, so that the next Find('Root') cannot
        // meet this object.
        LuaMgr::Instance()->Dispose();
        player.destroy(*root);
        player.step();
    }
}

TEST_F(ScriptTest, TweensFromLuaChainSettingsAndLoop) {
    lk::SceneObject::create("Once");
    lk::SceneObject::create("Yoyo");
    host("");
    // `t` and `forever` are globals because later chunks still use them. Each completion adds a
    // name to `done`, so the list shows the order as well as who completed.
    ASSERT_EQ(run(R"(
        done = {}
        local once = lk.SceneObject.Find('Once').transform
        local yoyo = lk.SceneObject.Find('Yoyo').transform
        lk.Tween.Position(once, lk.Vector3.new(4, 0, 0), 1):SetEase(lk.Ease.Linear)
            :OnComplete(function() done[#done + 1] = 'once' end)
        t = lk.Tween.PositionX(yoyo, 2, 1):SetEase(lk.Ease.Linear):SetLoops(2, lk.LoopType.Yoyo)
            :OnComplete(function() done[#done + 1] = 'yoyo' end)
        forever = lk.Tween.LocalScale(once, lk.Vector3.new(2, 2, 2), 1):SetLoops(-1)
            :OnComplete(function() done[#done + 1] = 'forever' end)
    )"),
              "");
    // One frame is 0.5 s, half of the tween's second, so with linear easing x is halfway from 0 to
    // 4.
    player.run(1);
    EXPECT_FLOAT_EQ(lk::SceneObject::find("Once")->transform().position().x, 2.0f);
    // Now 2.5 s have passed: the plain tween ended at 1 s and the yoyo at 2 s, after two cycles of
    // 1 s. With -1 loops the third goes on and does not report completion.
    player.run(4);
    ASSERT_EQ(run("r = table.concat(done, ',') active = t.isActive n = t.completedLoops"), "");
    EXPECT_EQ(global("r"), "once,yoyo");
    EXPECT_EQ(global("n"), "2");
    EXPECT_FLOAT_EQ(lk::SceneObject::find("Yoyo")->transform().position().x, 0.0f)
        << "a yoyo of two cycles ends where it began";
    EXPECT_EQ(global("active"), "false");
    // The count covers the finished tweens too: after the endless one is killed, none of the three
    // may still be active.
    ASSERT_EQ(run("forever:Kill() count = lk.Tweens.activeCount"), "");
    EXPECT_EQ(global("count"), "0");
}

TEST_F(ScriptTest, ValueTypesAndEnumerations) {
    host("");
    struct Case {
        const char* expression;
        const char* value;
    };
    // The expected texts also fix the number kind: Clamp gives a float ('5.0') even for integer
    // arguments, RoundToInt an integer ('3'). Negating a zero component gives negative zero, hence
    // '-0.00'. The 36 entries of lk.Ease fit the codes 0 for Unset and 35 for InOutFlash. The
    // colour case changes a value read from lk.Color.white and then reads the constant again,
    // which must still be white.
    for (const Case& c : {
             Case{"tostring(lk.Vector3.new(1, 2, 3) + lk.Vector3.one)", "(2.00, 3.00, 4.00)"},
             Case{"tostring(2 * lk.Vector2.new(1, 2) - lk.Vector2.new(0, 1))", "(2.00, 3.00)"},
             Case{"tostring(-lk.Vector3.new(1, 0, 0) / 2)", "(-0.50, -0.00, -0.00)"},
             Case{"tostring(lk.Vector3.Cross(lk.Vector3.right, lk.Vector3.up))",
                  "(0.00, 0.00, 1.00)"},
             Case{"lk.Vector3.new(3, 4, 0).magnitude", "5.0"},
             Case{"tostring(lk.Quaternion.Euler(0, 0, 90) * lk.Vector3.right)",
                  "(0.00, 1.00, 0.00)"},
             Case{"lk.Mathf.Clamp(7, 0, 5) .. ' ' .. lk.Mathf.RoundToInt(2.6)", "5.0 3"},
             Case{"lk.Ease.InOutFlash .. ' ' .. lk.Ease.Unset .. ' ' .. lk.Ease.OutQuad", "35 0 6"},
             Case{"lk.TouchPhase.Ended .. ' ' .. lk.EventTriggerType.PointerClick", "3 4"},
             Case{
                 "(function() local n = 0 for _ in pairs(lk.Ease) do n = n + 1 end return n end)()",
                 "36"},
             Case{"(function() local c = lk.Color.white c.r = 0 return lk.Color.white.r end)()",
                  "1.0"},
         }) {
        ASSERT_EQ(run(std::string("r = ") + c.expression), "") << c.expression;
        EXPECT_EQ(global("r"), c.value) << c.expression;
    }
}

TEST_F(ScriptTest, CallsFromTheHostAndFromInsideScriptsLeaveTheStackAsTheyFoundIt) {
    LuaMgr& lua = host(R"(
        n = 0
        function Update() n = n + 1 if n % 2 == 0 then error('even frame') end end
        function GetTableRecordByKey(f, id, key) return f .. id .. key end
        LuaMgr.MsgRegist('E', 'T', function() error('handler broke') end)
    )");
    lua_State* L = lua.mLuaenv->state();
    // The depth is taken once the host script has loaded. Successful calls, failing calls and
    // callbacks nested in a script must all return to it, since one leftover value per frame would
    // add up over a session.
    int base = lua_gettop(L);
    // Update raises in its second and fourth call, but counts before it raises, so n reaches 4 if
    // a failure does not stop the later frames.
    for (int frame = 0; frame < 4; ++frame) {
        lua.Update();
    }
    EXPECT_EQ(lua.GetTableRecordByKey("a", "b", "c").asString(), "abc");
    // A callback from inside a script: its error comes back to the script, once traced.
    std::string error = run("LuaMgr.MsgNotify('E', 'T', {})");
    EXPECT_NE(error.find("handler broke"), std::string::npos) << error;
    // Equal first and last positions mean that the text holds no second traceback, although the
    // error passes through a handler, the host and the calling chunk.
    EXPECT_EQ(error.find("stack traceback"), error.rfind("stack traceback")) << error;
    EXPECT_EQ(lua_gettop(L), base);
    EXPECT_EQ(global("n"), "4");
    // The second 'even frame' is the same error again: counted, and logged once a second; the
    // handler's error went back to its script.
    EXPECT_EQ(logs.count(lk::log::Level::Error), 1u) << logs.dump();
    for (const auto& entry : logs.entries()) {
        EXPECT_NE(entry.message.find("stack traceback"), std::string::npos) << entry.message;
    }
}

TEST_F(ScriptTest, TimeAndInputReadTheRunningPlayer) {
    host("");
    // The key and the touch are queued before the frame is stepped, and the script reads them
    // after it, in the frame where the key counts as just pressed.
    player.input().queueKeyDown(lk::Key::Space);
    player.input().queueTouch(3, lk::TouchPhase::Began, {10, 20});
    player.step();
    // GetTouch takes a position in the list of current touches, starting at 0, not the finger's
    // id: the only touch is number 0 and carries id 3.
    ASSERT_EQ(run(R"(
        down = lk.Input.GetKeyDown('Space') and lk.Input.GetKey('Space') and not lk.Input.GetKeyUp('Space')
        touches = lk.Input.touchCount
        local t = lk.Input.GetTouch(0)
        touch = t.fingerId .. ' ' .. t.position.y .. ' ' .. tostring(t.phase == lk.TouchPhase.Began)
        lk.Time.timeScale = 0.5
        frame = lk.Time.frameCount
    )"),
              "");
    EXPECT_EQ(global("down"), "true");
    EXPECT_EQ(global("touches"), "1");
    EXPECT_EQ(global("touch"), "3 20.0 true");
    EXPECT_EQ(global("frame"), "1");
    // The script wrote this value, so it shows that the Lua property reaches the player's own
    // clock and not a copy in the state.
    EXPECT_FLOAT_EQ(player.time().timeScale(), 0.5f);
}

TEST_F(ScriptUiTest, WrongArgumentsToTheEngineApiAreClearScriptErrors) {
    lk::SceneObject::create("Box");
    // `box` is global so that the separately run chunks below can use it.
    host("box = lk.SceneObject.Find('Box')");
    struct Case {
        const char* chunk;
        const char* message;
    };
    // No touch was queued, so even index 0 is out of range. Ease code 36 is the first one past
    // InOutFlash at 35. ExecuteFunction refuses a Transform and does not go from it to its scene
    // object.
    for (const Case& c : {
             Case{"lk.Input.GetKey('Jump')", "'Jump' is not a key name"},
             Case{"lk.Input.GetTouch(0)", "touch 0 of 0"},
             Case{"lk.Tween.Position(box.transform, 5, 1)",
                  "lk.Tween.Position: bad argument #2: lk.Vector3 expected, got number"},
             Case{"lk.Tween.PositionX(box.transform, 1, 1):SetEase(36)", "ease code 36"},
             Case{"lk.Prefs.SetInt('k', 'x')",
                  "lk.Prefs.SetInt: bad argument #2: integer expected"},
             Case{"lk.StartCoroutine(3)", "function expected, got number"},
             Case{"lk.Time.frameCount = 3", "'frameCount' is read-only"},
             Case{"box:GetComponent('Nothing')", "'Nothing' is not a component class"},
             Case{"LuaMgr.ExecuteFunction(box.transform, 'pointClick')",
                  "LuaMgr.ExecuteFunction: bad argument #1: SceneObject expected, got Transform"},
             Case{"LuaMgr.DropdownValueChanged(nil, print)", "the dropdown is nil or destroyed"},
         }) {
        std::string error = run(c.chunk);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.chunk << "\n" << error;
    }
}

TEST_F(ScriptUiTest, DestroyedObjectsPassedBackAreRefusedOrIgnored) {
    lk::SceneObject* doomed = element("Doomed");
    doomed->addComponent<lk::Button>();
    // All three references are taken while the object lives. The event and the transform are
    // separate Lua values, so each must notice by itself that what it belongs to is gone.
    host(R"(
        doomed = lk.SceneObject.Find('Canvas/Doomed')
        onClick = doomed:GetComponent('Button').onClick
        doomedTransform = doomed.transform
    )");
    player.destroy(*doomed);
    // Destruction takes effect at the end of a frame; without this step the chunks would still
    // find a live object.
    player.step();
    struct Case {
        const char* chunk;
        const char* message; // empty: no error
    };
    // Calls that need the live object raise an error. Destroying it again, reading the listener
    // count and asking whether it is null pass quietly.
    for (const Case& c : {
             Case{"LuaMgr.ExecuteFunction(doomed, 'pointClick')", "the object is nil or destroyed"},
             Case{"lk.Tween.Position(doomedTransform, lk.Vector3.new(), 1)",
                  "the tween's target is nil or destroyed"},
             Case{"onClick:AddListener(print)", "its component is destroyed"},
             Case{"LuaMgr.ResetAnimation(doomed, 'walk')", "the animation is nil or destroyed"},
             Case{"lk.Object.Destroy(doomed)", ""},
             Case{"LuaMgr.DestoryInstance(doomed)", ""},
             Case{"n = onClick.listenerCount", ""},
             Case{"gone = lk.Object.IsNull(doomed) and LuaMgr.IsNull(doomedTransform)", ""},
         }) {
        std::string error = run(c.chunk);
        // An empty message needs its own branch, because find("") succeeds in any string and would
        // accept an unexpected error.
        if (*c.message == '\0') {
            EXPECT_EQ(error, "") << c.chunk;
        } else {
            EXPECT_NE(error.find(c.message), std::string::npos) << c.chunk << "\n" << error;
        }
    }
    EXPECT_EQ(global("gone"), "true");
}

TEST_F(ScriptUiTest, CameraRaysFindBoxColliders) {
    lk::SceneObject* eye = lk::SceneObject::create("Eye");
    auto* camera = eye->addComponent<lk::Camera>();
    // The script reaches this camera through lk.Camera.main, not by name.
    camera->isMain = true;
    lk::SceneObject* box = lk::SceneObject::create("Target");
    box->transform().setPosition({0, 0, 10});
    box->addComponent<lk::BoxCollider>()->size = {2, 2, 2};
    player.step();
    host("");
    // The ray through the middle of the screen runs along z from the origin. The box is centred at
    // z = 10 and is 2 deep, so its near face is at 9. The second ray goes straight up from the
    // origin and must hit nothing.
    ASSERT_EQ(run(R"(
        local ray = lk.Camera.main:ScreenPointToRay(lk.Vector2.new(lk.Screen.width / 2, lk.Screen.height / 2))
        local hit = lk.Physics.Raycast(ray)
        r = hit.sceneObject.name .. ' ' .. hit.point.z .. ' ' .. hit.collider.size.x
        miss = tostring(lk.Physics.Raycast(lk.Ray.new(lk.Vector3.zero, lk.Vector3.up)))
        platform = lk.Application.platform
    )"),
              "");
    EXPECT_EQ(global("r"), "Target 9.0 2.0") << "the near face of the box";
    EXPECT_EQ(global("miss"), "nil");
    EXPECT_EQ(global("platform"), "desktop");
}

TEST_F(ScriptTest, PrefsFromLuaAreSavedToTheGivenStore) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("lk-script-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The folder's name depends only on the seed, so an earlier run may have left one with the
    // same name, and its values could hide a failed save.
    std::filesystem::remove_all(folder);
    {
        // The inner scope ends this object before the folder is read again below.
        lk::prefs::Preferences prefs(folder);
        setScriptPreferences(&prefs);
        host("");
        ASSERT_EQ(run("lk.Prefs.SetInt('LastEditLevel', 7) lk.Prefs.SetString('name', 'Ada') "
                      "lk.Prefs.Save() r = lk.Prefs.GetInt('missing', 3)"),
                  "");
        // The script side was given a plain pointer to a local object, so it has to be cleared
        // before the scope ends.
        setScriptPreferences(nullptr);
    }
    EXPECT_EQ(global("r"), "3");
    // A second object on the same folder knows only what was written there, so the values below
    // prove that the save reached the disk.
    lk::prefs::Preferences reread(folder);
    EXPECT_EQ(reread.getInt("LastEditLevel"), 7);
    EXPECT_EQ(reread.getString("name"), "Ada");
    std::filesystem::remove_all(folder);
}

TEST_F(ScriptUiTest, SystemHelpersReachTheirCppSide) {
    lk::SceneObject* panel = lk::SceneObject::create("Panel(Clone)");
    // adoptChild takes ownership of the new object and returns a plain pointer to it, which is
    // used here to hang 'Btn' one level deeper.
    lk::SceneObject* bottom = panel->adoptChild(std::make_unique<lk::SceneObject>("Bottom"));
    bottom->adoptChild(std::make_unique<lk::SceneObject>("Btn"));
    host("");
    // Paths in the index start with 'Panel', without the '(Clone)' of the object's name. Only the
    // button is listed, so the dictionary has one entry and 'Bottom' gets none. Assigning
    // mIndexDic replaces the entries: 'Short/Cut' is found and the old path gives nil. Building
    // with a nil list empties the dictionary and leaves the panel's name as it is.
    ASSERT_EQ(run(R"(
        local panel = lk.SceneObject.Find('Panel(Clone)')
        local index = panel:AddComponent('GameObjectIndex')
        index.mIndexList = {panel:FindChild('Bottom/Btn').transform}
        index:Awake()
        found = index:Find('Panel/Bottom/Btn').name
        count = 0
        for path, object in pairs(index.mIndexDic) do count = count + 1 end
        folder = CommonTools.LevelFolder(205)

        index.mIndexDic = {['Short/Cut'] = panel:FindChild('Bottom')}
        replaced = index:Find('Short/Cut').name .. ' ' .. tostring(index:Find('Panel/Bottom/Btn'))
        panel.name = 'Panel(Clone)'
        index.mIndexList = nil
        index:BuildIndex()
        nolist = tostring(index.mIndexList) .. ' ' .. panel.name .. ' ' .. tostring(next(index.mIndexDic))
    )"),
              "");
    EXPECT_EQ(global("found"), "Btn");
    EXPECT_EQ(global("count"), "1");
    EXPECT_EQ(global("replaced"), "Bottom nil");
    EXPECT_EQ(global("nolist"), "nil Panel(Clone) nil");
    // The expected folder comes from the C++ function itself, so this checks that the binding
    // passes the number and the result through, not how the folder is named.
    EXPECT_EQ(global("folder"), CommonTools::LevelFolder(205));
}

} // namespace
} // namespace lumenkite

namespace lumenkite {
namespace {

// The annotation file shipped for script editors: valid Lua, and naming every table of `lk` and
// every LuaMgr function the host binds.
TEST_F(ScriptTest, TheAnnotationFileDescribesEveryBoundName) {
    std::ifstream in(std::string(LK_SOURCE_DIR) + "/content/demo/Assets/LuaScripts/api.d.lua");
    ASSERT_TRUE(in) << "api.d.lua is missing";
    std::string annotations((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    host("");
    lua_State* L = LuaMgr::Instance()->mLuaenv->state();
    // Loading only compiles the text and does not run it, which is enough to show that it is valid
    // Lua. On failure the message is on top of the stack, where the output below reads it.
    ASSERT_EQ(luaL_loadbuffer(L, annotations.data(), annotations.size(), "api.d.lua"), LUA_OK)
        << lua_tostring(L, -1);
    // A successful load leaves the compiled chunk on the stack, and nothing here calls it.
    lua_pop(L, 1);
    // Each bound name becomes the text its annotation must contain: 'function lk.' for functions
    // directly in lk, '---@field ' for its other values and 'function LuaMgr.' for the manager's
    // functions. The names are joined with newlines because a global comes back as a single
    // string.
    ASSERT_EQ(run(R"(
        names = {}
        for name, value in pairs(lk) do
            names[#names + 1] = (type(value) == 'function' and 'function lk.' or '---@field ') .. name .. ' '
        end
        for name in pairs(LuaMgr) do names[#names + 1] = 'function LuaMgr.' .. name .. '(' end
        listed = table.concat(names, '\n')
    )"),
              "");
    std::string listed = global("listed");
    std::size_t start = 0;
    while (start < listed.size()) {
        std::size_t end = listed.find('\n', start);
        // The last name has no newline after it; passing npos as the length then takes the rest of
        // the string.
        std::string name = listed.substr(start, end == std::string::npos ? end : end - start);
        // A function from lk still ends in a space, which is exchanged for the opening bracket:
        // 'function lk.StartCoroutine ' becomes 'function lk.StartCoroutine('. The closing
        // character matters in both forms, because without it a name would also be found as the
        // beginning of a longer one.
        std::string wanted = name.back() == ' ' && name.rfind("function", 0) == 0
                                 ? name.substr(0, name.size() - 1) + "("
                                 : name;
        EXPECT_NE(annotations.find(wanted), std::string::npos) << "not annotated: " << wanted;
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
}

} // namespace
} // namespace lumenkite
