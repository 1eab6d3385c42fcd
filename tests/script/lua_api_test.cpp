/*
 * Drives the LuaMgr functions that scripts call, by running short Lua chunks in a test host and
 * checking what they leave behind. A test starts the state with host(), then passes chunks to
 * run(), whose result is empty on success and the error text otherwise. Values travel back through
 * Lua globals, which global() returns as strings, so a chunk must not declare its results local.
 * Other effects are read from the log, the back end's list of requests and the scene. Deferred
 * work such as destruction and tweens shows only after the test has advanced the player's frames.
 */
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/serialize/ObjectTemplate.h"
#include "script/bridge/LuaError.h"
#include "support/ScriptFixture.h"

#include <gtest/gtest.h>

namespace lumenkite {
namespace {

using test::ScriptTest;

TEST_F(ScriptTest, AssetTypeNamesAreExactAndUnknownOnesLoadNothing) {
    script("Assets/AssetBundle/a.json", "[1]");
    host("");
    // `asked` tells apart two ways of getting nil: a type name that is refused before the back end
    // hears of it, and a known type whose load finds nothing usable.
    struct Case {
        const char* chunk;
        const char* result;
        bool asked;
    };
    // 'Txt' differs from 'txt' only in case and must cause no request, while 'Sprite' is a known
    // type that is requested and still gives nil for a JSON file.
    for (const Case& c : {
             Case{"r = LuaMgr.LoadAsset('txt', 'Assets/AssetBundle/a.json').text", "[1]", true},
             Case{"r = tostring(LuaMgr.LoadAsset('Txt', 'Assets/AssetBundle/a.json'))", "nil",
                  false},
             Case{"r = tostring(LuaMgr.LoadAsset('Sprite', 'Assets/AssetBundle/a.json'))", "nil",
                  true},
             Case{"r = tostring(LuaMgr.LoadAsset('GameObject', 'Assets/none.template'))", "nil",
                  true},
         }) {
        // The list grows across loads, so without clearing it the first case's request would make
        // the 'Txt' case look as if it had asked.
        backEnd->asked.clear();
        ASSERT_EQ(run(c.chunk), "") << c.chunk;
        EXPECT_EQ(global("r"), c.result) << c.chunk;
        EXPECT_EQ(!backEnd->asked.empty(), c.asked) << c.chunk;
    }
}

TEST_F(ScriptTest, AsynchronousLoadsCallBackOnlyForTextAndTemplates) {
    script("Assets/AssetBundle/a.json", "[1]");
    host("");
    ASSERT_EQ(run(R"(
        got = {}
        LuaMgr.LoadAssetAsyn('txt', 'Assets/AssetBundle/a.json', function(a) got[#got + 1] = a.text end)
        LuaMgr.LoadAssetAsyn('Sprite', 'Assets/AssetBundle/a.json', function(a) got[#got + 1] = 'sprite' end)
        LuaMgr.LoadAssetAsyn('txt', 'Assets/AssetBundle/a.json', nil)
    )"),
              "");
    // The entries are counted only after this call, so the count covers callbacks made during the
    // request as well as those made here.
    backEnd->CheckAsyn();
    ASSERT_EQ(run("n = #got first = got[1]"), "");
    // Three loads were requested: the text one calls back, the sprite one would have added a
    // second entry, and the last one passes nil as its callback.
    EXPECT_EQ(global("n"), "1");
    EXPECT_EQ(global("first"), "[1]");
}

TEST_F(ScriptTest, TheSameScriptFunctionUnsubscribesWhatItSubscribed) {
    host("");
    // The host has to recognise onHit as the same handler in both calls. If it did not, the second
    // notification would still arrive and count would be 7 instead of 2.
    ASSERT_EQ(run(R"(
        count = 0
        local function onHit(args) count = count + args[1] end
        LuaMgr.MsgRegist('Game', 'Hit', onHit)
        LuaMgr.MsgNotify('Game', 'Hit', {2})
        LuaMgr.MsgUnRegist('Game', 'Hit', onHit)
        LuaMgr.MsgNotify('Game', 'Hit', {5})
    )"),
              "");
    EXPECT_EQ(global("count"), "2");
}

TEST_F(ScriptTest, AFailingHandlerEndsThePublicationAndTheErrorReachesThePublisher) {
    host("");
    // Handlers run in the order they were registered, and each leaves its own mark: the first adds
    // 1, the second raises, the third would add 100. Every publication below therefore raises
    // count by exactly 1.
    ASSERT_EQ(run(R"(
        count = 0
        LuaMgr.MsgRegist('Game', 'Hit', function(args) count = count + args[1] end)
        LuaMgr.MsgRegist('Game', 'Hit', function() error('handler broke') end)
        LuaMgr.MsgRegist('Game', 'Hit', function(args) count = count + 100 end)
        function Update() LuaMgr.MsgNotify('Game', 'Hit', {1}) end
    )"),
              "");

    // A publishing script gets a Lua error it can catch.
    ASSERT_EQ(run("ok, err = pcall(LuaMgr.MsgNotify, 'Game', 'Hit', {1})"), "");
    EXPECT_EQ(global("ok"), "false");
    EXPECT_NE(global("err").find("handler broke"), std::string::npos) << global("err");
    EXPECT_EQ(global("count"), "1") << "the handler after the failing one is not called";
    EXPECT_EQ(logs.count(lk::log::Level::Error), 0u) << "nothing logged: the caller has it";

    // A C++ publisher gets the script's error with its traceback.
    try {
        MsgMgr::Instance()->Notify("Game", "Hit", MsgParams{1});
        ADD_FAILURE() << "the publication did not fail";
    } catch (const lua::ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("handler broke"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("stack traceback"), std::string::npos) << e.what();
    }
    EXPECT_EQ(global("count"), "2");

    // Where nobody called (the frame loop's Update), the error is logged and the next frame
    // calls again.
    LuaMgr::Instance()->mLuaUpdateCall = LuaMgr::Instance()->mLuaenv->Global("Update");
    LuaMgr::Instance()->Update();
    LuaMgr::Instance()->Update();
    // 2 from the earlier publications plus 1 for each frame: a failure in the first frame does not
    // keep the second from calling Update.
    EXPECT_EQ(global("count"), "4");
    // The second frame's failure is the same error again: counted, logged once a second.
    EXPECT_EQ(logs.count(lk::log::Level::Error), 1u) << logs.dump();
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "handler broke")) << logs.dump();
}

TEST_F(ScriptTest, EngineObjectsAreNullOnceDestroyedAndKeepTheirIdentity) {
    host("");
    lk::SceneObject* tower = lk::SceneObject::create("Tower");
    // `same` compares the results of two separate lookups, so equality must follow the engine
    // object. `tower` stays global because the later chunks test it after the destruction.
    ASSERT_EQ(run(R"(
        tower = lk.SceneObject.Find('Tower')
        same = tower == lk.SceneObject.Find('Tower')
        name = tower.name
        fromTransform = tower.transform.sceneObject.name
    )"),
              "");
    EXPECT_EQ(global("same"), "true");
    EXPECT_EQ(global("fromTransform"), "Tower") << "members of base classes";
    player.destroy(*tower);
    ASSERT_EQ(run("before = LuaMgr.IsNull(tower)"), "");
    EXPECT_EQ(global("before"), "false") << "destruction happens at the end of the frame";
    player.step();
    ASSERT_EQ(run("after = LuaMgr.IsNull(tower) nilIsNull = LuaMgr.IsNull(nil)"), "");
    EXPECT_EQ(global("after"), "true");
    EXPECT_EQ(global("nilIsNull"), "true");
    // IsNull may be asked about a destroyed object, but reading a member of one raises an error
    // instead of giving nil.
    std::string error = run("local n = tower.transform");
    EXPECT_NE(error.find("the object is destroyed"), std::string::npos) << error;
}

TEST_F(ScriptTest, WrongArgumentsAreScriptErrorsNamingTheCall) {
    host("");
    struct Case {
        const char* chunk;
        const char* message;
    };
    // Argument positions count from 1, and in the last case the dot call puts `true` where the
    // object itself is expected.
    for (const Case& c : {
             Case{"LuaMgr.LoadAsset(1, {})", "LuaMgr.LoadAsset: bad argument #2: string expected"},
             Case{"LuaMgr.TweenPosition(nil, lk.Vector3.new(), 1, 0, nil, false)",
                  "the tween's target is nil or destroyed"},
             Case{"LuaMgr.SetTimeScale('fast')", "number expected"},
             Case{"lk.SceneObject.new('a').nothing = 1",
                  "lk.SceneObject has no settable member 'nothing'"},
             Case{"local x = lk.SceneObject.new('b').nothing",
                  "lk.SceneObject has no member 'nothing'"},
             Case{"lk.SceneObject.new('c').SetActive(true)", "use ':' to call a member"},
         }) {
        std::string error = run(c.chunk);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.chunk << "\n" << error;
    }
    ASSERT_EQ(run("ok, message = pcall(LuaMgr.SetTimeScale, 'fast')"), "");
    EXPECT_EQ(global("ok"), "false") << "scripts can catch a bridge error";
}

TEST_F(ScriptTest, TweensMoveTargetsAndLoopingOnesNeverComplete) {
    host("");
    lk::SceneObject::create("Once");
    lk::SceneObject::create("Loop");
    lk::SceneObject::create("AlongX");
    ASSERT_EQ(run(R"(
        done = 0
        local once = lk.SceneObject.Find('Once').transform
        local loop = lk.SceneObject.Find('Loop').transform
        LuaMgr.TweenPosition(once, lk.Vector3.new(10, 0, 0), 1, 1, function() done = done + 1 end, false)
        LuaMgr.TweenPosition(loop, lk.Vector3.new(10, 0, 0), 1, 1, function() done = done + 10 end, true)
        LuaMgr.TweenPositionX(lk.SceneObject.Find('AlongX').transform, 4, 1, 0, nil)
    )"),
              "");
    // Eight frames of 0.5 s make 4 s. The two callbacks add 1 and 10, so a total of 1 means that
    // the plain tween completed once and the looping one did not complete at all.
    player.run(8);
    EXPECT_EQ(global("done"), "1");
    EXPECT_FLOAT_EQ(lk::SceneObject::find("Once")->transform().position().x, 10.0f);
    EXPECT_FLOAT_EQ(lk::SceneObject::find("AlongX")->transform().position().x, 4.0f);
}

} // namespace
} // namespace lumenkite
