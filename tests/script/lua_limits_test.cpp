/*
 * Pushes Lua scripts past their time and memory limits and checks that the host gets control back,
 * logs where the script stood and can go on calling it. LuaMgr::Limits and the stop request are
 * static state, so the fixture sets tight limits before a test body creates its environment
 * through host() and puts both back afterwards. Results come back in two ways: log lines for
 * errors in calls the host makes, and the string from run(), empty when the chunk succeeded. The
 * last test checks which library functions a script can reach under the default setting and under
 * fullLibraries.
 */
#include "script/bridge/LuaWatchdog.h"
#include "support/ScriptFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace lumenkite {
namespace {

// Script limits tight enough for a test; the defaults come back afterwards.
class ScriptLimitsTest : public test::ScriptTest {
protected:
    // Runs before the test body calls host(), so the environment already starts under these
    // limits. 16 << 20 is 16777216 bytes, the "16 MiB" that the memory message quotes.
    ScriptLimitsTest() {
        LuaMgr::Limits.callSeconds = 0.2;
        LuaMgr::Limits.memoryBytes = std::size_t{16} << 20;
    }
    // A stop request left standing would outlive this fixture and reach the scripts of later
    // tests, so it is cleared together with the limits.
    ~ScriptLimitsTest() override {
        LuaMgr::Limits = {};
        lua::clearScriptStopRequest();
    }
};

TEST_F(ScriptLimitsTest, RunawayCallsAreStoppedWhereTheyAreAndTheNextCallRunsAgain) {
    LuaMgr& lua = host(R"(
        function Update()
            n = (n or 0) + 1
            if n == 1 then while true do end end
            if n == 2 then while true do pcall(function() while true do end end) end end
        end
        lk.StartCoroutine(function()
            coroutine.yield()
            while true do end
        end)
    )");
    ASSERT_TRUE(lua.mLuaUpdateCall) << logs.dump();
    lua.Update(); // hung for good before
    EXPECT_TRUE(logs.contains(lk::log::Level::Error,
                              "script stopped at Assets/LuaScripts/MainLogic.lua:4: the call ran "
                              "longer than 0.2 s"))
        << logs.dump();
    lua.Update(); // pcall cannot swallow the watchdog's error
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "MainLogic.lua:5")) << logs.dump();
    // The third call raises n to 3, matches neither loop and returns normally.
    lua.Update();
    EXPECT_EQ(global("n"), "3") << "each call from the host has its own budget";

    player.run(1); // the coroutine's second step
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "Lua coroutine failed: script stopped at "
                                                     "Assets/LuaScripts/MainLogic.lua:9"))
        << logs.dump();
}

TEST_F(ScriptLimitsTest, ARunawayEntryScriptFailsTheInitialisation) {
    LuaMgr& lua = host("function Update() end\nwhile true do end");
    EXPECT_FALSE(lua.mLuaUpdateCall);
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "MainLogic.lua:2: the call ran longer"))
        << logs.dump();
}

TEST_F(ScriptLimitsTest, TheMemoryLimitIsALuaOutOfMemoryError) {
    LuaMgr::Limits.callSeconds = 0; // only the memory limit stops this one
    // Appending the index makes the strings distinct and a little over 4 KiB each, so roughly 4096
    // of them fill 16 MiB and the loop ends far short of 1e9.
    LuaMgr& lua = host(R"(
        function Update()
            hoard = {}
            for i = 1, 1e9 do hoard[i] = string.rep('x', 4096) .. i end
        end
    )");
    lua.Update(); // took gigabytes before
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "not enough memory")) << logs.dump();
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "memory limit of 16 MiB")) << logs.dump();
    // hoard is a global and survives the failed call, so it must be dropped and collected before
    // new tables fit under the limit again.
    EXPECT_EQ(run("hoard = nil collectgarbage() small = {1, 2, 3}"), "")
        << "the state goes on once the memory is given back";
    EXPECT_EQ(run("local ok, e = pcall(string.rep, 'x', 64 << 20) assert(not ok, e)"), "")
        << "one block past the limit is refused too";
}

TEST_F(ScriptLimitsTest, AStopRequestEndsAScriptEvenWithoutTheWatchdog) {
    LuaMgr::Limits.callSeconds = 0; // run --no-watchdog
    LuaMgr& lua = host("function Update() while true do end end");
    // The request has to come from a second thread because this one is held inside Update until
    // the script ends. With the time limit at 0 nothing else breaks the loop.
    std::thread signal([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        lua::requestScriptStop(); // what SIGINT and SIGTERM do
    });
    lua.Update();
    signal.join();
    EXPECT_TRUE(logs.contains(lk::log::Level::Error,
                              "script stopped at Assets/LuaScripts/MainLogic.lua:1: the host is "
                              "shutting down"))
        << logs.dump();
}

TEST_F(ScriptLimitsTest, GameScriptsGetTheSafeLibrariesAndToolsTheFullOnes) {
    host("");
    // What a content script could reach the process, the files or the environment with.
    for (const char* gone :
         {"io", "os.execute", "os.remove", "os.rename", "os.getenv", "os.exit", "os.tmpname",
          "dofile", "loadfile", "package.loadlib", "debug.getinfo", "debug.sethook",
          "debug.getlocal", "debug.setupvalue", "package.loaded.io", "package.loaded.os.getenv"}) {
        // Only the last name in a path may be nil. Indexing a missing table would raise an error
        // and make run() return text, so 'package.loaded.os.getenv' also proves that os itself is
        // still there.
        EXPECT_EQ(run(std::string("assert(") + gone + " == nil)"), "") << gone;
    }
    // Text chunks load even with mode 'bt', while binary ones are refused even when the script
    // asks for them with mode 'b'.
    EXPECT_EQ(run(R"(
        assert(type(os.time()) == 'number' and type(os.clock()) == 'number')
        assert(os.date('!%Y', 0) == '1970' and os.difftime(5, 3) == 2)
        assert(type(debug.traceback('x')) == 'string')
        assert(load('return 1 + 1')() == 2)
        assert(load('return x', 'chunk', 'bt', {x = 7})() == 7)
        local f, e = load(string.dump(function() return 1 end))
        assert(f == nil and e:find('binary chunk'), e)
        f, e = load(string.dump(function() return 1 end), 'b', 'b')
        assert(f == nil and e:find('binary chunk'), e)
    )"),
              "");

    ASSERT_EQ(run("dumped = string.dump(function() return 5 end)"), "");
    lua_State* L = LuaMgr::Instance()->mLuaenv->state();
    lua_getglobal(L, "dumped");
    // The length comes from lua_rawlen because bytecode contains zero bytes, at which a plain C
    // string would end. The copy is made before the pop, while the value still keeps the pointer
    // valid.
    script("Assets/LuaScripts/Compiled.lua", std::string(lua_tostring(L, -1), lua_rawlen(L, -1)));
    lua_pop(L, 1);
    EXPECT_NE(run("require 'Assets/LuaScripts/Compiled.lua'").find("binary chunk"),
              std::string::npos)
        << "required modules are text too";

    // The old environment has to go first: the wider library set is meant for the one that host()
    // creates next.
    LuaMgr::Instance()->Dispose();
    LuaMgr::Limits.fullLibraries = true; // "scripts": {"fullLibraries": true}, for tools
    host("");
    EXPECT_EQ(run("assert(io.write and os.getenv and debug.getinfo and dofile)"), "");
    EXPECT_EQ(run("assert(load(string.dump(function() return 3 end))() == 3)"), "");
}

} // namespace
} // namespace lumenkite
