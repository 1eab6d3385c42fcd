// Hot reload of scripts: a changed module is required again and its new code runs, the game's
// globals survive, OnReload hears the paths; a reload that fails keeps the old code and shows
// the error.

#include "engine/present/ErrorOverlay.h"
#include "script/ScriptReload.h"
#include "script/bridge/ScriptErrors.h"
#include "support/ScriptFixture.h"

namespace lumenkite::test {
namespace {

constexpr const char* kCalc = "Assets/LuaScripts/Calc.lua";

class ScriptReloadTest : public ScriptTest {
protected:
    ScriptReloadTest() { lua::ScriptErrors::get().reset(); }
    ~ScriptReloadTest() override {
        lua::ScriptErrors::get().reset();
        lk::ErrorOverlay::get().dismiss();
    }

    // Runs one frame's Update and gives the global `result`.
    std::string frame(LuaMgr& lua) {
        lua.Update();
        return global("result");
    }
};

TEST_F(ScriptReloadTest, AChangedModuleRunsItsNewCodeAndTheGameKeepsItsState) {
    script(kCalc, "local M = {}\nfunction M.Value() return 1 end\nreturn M\n");
    LuaMgr& lua = host(R"(
        Calc = require 'Assets/LuaScripts/Calc.lua'
        frames = frames or 0
        function Update() frames = frames + 1; result = Calc.Value() end
        function OnReload(paths)
            Calc = require 'Assets/LuaScripts/Calc.lua'
            heard = table.concat(paths, ',')
        end
    )");
    EXPECT_EQ(frame(lua), "1");
    EXPECT_EQ(lua.FrameCalls(), unsigned{kModuleUpdate});

    script(kCalc, "local M = {}\nfunction M.Value() return 2 end\nreturn M\n");
    ScriptReloadResult r = reloadScripts(lua, {kCalc, "Assets/Art/kite.png"});
    EXPECT_EQ(r.reloaded, std::vector<std::string>{kCalc});
    EXPECT_TRUE(r.failed.empty());
    EXPECT_EQ(frame(lua), "2");
    EXPECT_EQ(global("heard"), "Assets/LuaScripts/Calc.lua,Assets/Art/kite.png");
    EXPECT_EQ(global("frames"), "2");

    // The entry script itself: its new Update replaces the one the host called, and the
    // runtime hears that the script now has a LateUpdate too.
    script("Assets/LuaScripts/MainLogic.lua", R"(
        Calc = require 'Assets/LuaScripts/Calc.lua'
        function Update() frames = frames + 1; result = 10 * Calc.Value() end
        function LateUpdate() end
    )");
    std::uint64_t callsStamp = IModule::frameCallsStamp();
    r = reloadScripts(lua, {"Assets/LuaScripts/MainLogic.lua"});
    EXPECT_NE(IModule::frameCallsStamp(), callsStamp);
    EXPECT_EQ(lua.FrameCalls(), unsigned{kModuleUpdate | kModuleLateUpdate});
    EXPECT_EQ(r.reloaded, std::vector<std::string>{"Assets/LuaScripts/MainLogic.lua"});
    EXPECT_EQ(frame(lua), "20");
    EXPECT_EQ(global("frames"), "3");
    EXPECT_EQ(lua::ScriptErrors::get().count(), 0u) << logs.dump();
}

TEST_F(ScriptReloadTest, AFailingReloadKeepsTheOldCodeAndShowsTheError) {
    script(kCalc, "local M = {}\nfunction M.Value() return 1 end\nreturn M\n");
    LuaMgr& lua =
        host("local Calc = require 'Assets/LuaScripts/Calc.lua'\n"
             "function Update() result = require('Assets/LuaScripts/Calc.lua').Value() end");
    ASSERT_EQ(frame(lua), "1");

    script(kCalc, "local M = {}\nlocal x = = 2\nreturn M\n");
    ScriptReloadResult r = reloadScripts(lua, {kCalc});
    EXPECT_EQ(r.failed, std::vector<std::string>{kCalc});
    EXPECT_EQ(frame(lua), "1"); // the old module is still the loaded one
    EXPECT_EQ(lua::ScriptErrors::get().count(), 1u);
    EXPECT_TRUE(logs.contains(lk::log::Level::Error,
                              "Hot reload of Assets/LuaScripts/Calc.lua failed: "
                              "Assets/LuaScripts/Calc.lua:2: unexpected symbol"))
        << logs.dump();
    ASSERT_TRUE(lk::ErrorOverlay::get().visible());
    EXPECT_EQ(lk::ErrorOverlay::get().report().location, "Assets/LuaScripts/Calc.lua:2");

    // Fixed and saved again: the new code runs and the error screen goes away.
    script(kCalc, "local M = {}\nfunction M.Value() return 3 end\nreturn M\n");
    r = reloadScripts(lua, {kCalc});
    EXPECT_TRUE(r.failed.empty());
    EXPECT_EQ(frame(lua), "3");
    EXPECT_FALSE(lk::ErrorOverlay::get().visible());
}

// A "strict globals" script: _G raises on names it lacks, and the script defines no OnReload.
// The reload (which runs outside any protected call) reads globals raw and still works.
TEST_F(ScriptReloadTest, StrictGlobalsDoNotStopAReload) {
    script(kCalc, "local M = {}\nfunction M.Value() return 1 end\nreturn M\n");
    LuaMgr& lua = host(R"(
        result = 0
        function Update() result = require('Assets/LuaScripts/Calc.lua').Value() end
        local strict = { __index = function(_, k) error('strict: no ' .. tostring(k), 2) end }
        setmetatable(_G, strict)
    )");
    ASSERT_EQ(frame(lua), "1") << logs.dump();
    script(kCalc, "local M = {}\nfunction M.Value() return 2 end\nreturn M\n");
    ScriptReloadResult r = reloadScripts(lua, {kCalc});
    EXPECT_EQ(r.reloaded, std::vector<std::string>{kCalc});
    EXPECT_TRUE(r.failed.empty()) << logs.dump();
    EXPECT_EQ(frame(lua), "2") << logs.dump();
}

} // namespace
} // namespace lumenkite::test
