// The bridge's boundary with Lua's C build: a Lua error is a longjmp, so no C++ object may be
// alive where one can be raised, and no C++ exception may reach Lua. These tests run under
// AddressSanitizer with leak detection: an error that jumped over a C++ frame leaves the frame's
// strings and vectors unfreed, which fails the test program.

#include "script/bridge/LuaWatchdog.h"
#include "support/ScriptFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace lumenkite {
namespace {

namespace fs = std::filesystem;

// Every call of a Lua function that can raise an error (explicitly, through a metamethod, or
// through the function it calls) in the host's sources must say on its line, or the line above,
// why no C++ object lives in the frames the error jumps over: "lua-error-safe: <why>". Inside a
// protect body, throw instead.
TEST(LuaBoundaryTest, EveryRaisingLuaCallInTheSourcesSaysWhyItIsSafe) {
    const std::regex raising(
        R"(\b(lua_error|luaL_error|luaL_check\w*|luaL_opt\w*|luaL_arg\w*|luaL_typeerror|)"
        R"(lua_callk?|luaL_callmeta|luaL_tolstring|luaL_len|lua_yieldk?|lua_gettable|lua_settable|)"
        R"(lua_geti|lua_seti|lua_len|lua_concat|lua_arith|lua_compare)\s*\()");
    std::vector<std::string> unexplained;
    int explained = 0;
    for (const char* area : {"src", "apps"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(LK_SOURCE_DIR) / area)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
                continue;
            }
            std::ifstream in(entry.path());
            std::string line;
            std::string previous;
            for (int number = 1; std::getline(in, line); ++number, previous = line) {
                std::string code = line.substr(0, line.find("//"));
                if (code.find("lua") == std::string::npos || !std::regex_search(code, raising)) {
                    continue;
                }
                if (line.find("lua-error-safe:") != std::string::npos ||
                    previous.find("lua-error-safe:") != std::string::npos) {
                    ++explained;
                } else {
                    unexplained.push_back(fs::relative(entry.path(), LK_SOURCE_DIR).string() + ":" +
                                          std::to_string(number) + ": " + line);
                }
            }
        }
    }
    std::ostringstream list;
    for (const std::string& site : unexplained) {
        list << site << "\n";
    }
    EXPECT_TRUE(unexplained.empty()) << list.str();
    EXPECT_GT(explained, 0) << "the scan found none of the known call sites (wrong folder?)";
}

class LuaBoundaryErrorsTest : public test::ScriptTest {};

// Each snippet fails inside a different kind of C++ entry point; pcall gets the message and the
// state goes on.
TEST_F(LuaBoundaryErrorsTest, AnErrorInsideTheHostsCodeReachesTheScriptAndFreesWhatTheCodeHeld) {
    host(R"(
        LuaMgr.MsgRegist('Battle', 'Hit', function(args) error('handler failed on ' .. args[2]) end)
        failing = setmetatable({}, {__tostring = function() error('tostring failed') end})
        badKey = setmetatable({}, {__index = function() error('key field failed') end})
    )");
    ASSERT_EQ(logs.count(lk::log::Level::Error), 0u) << logs.dump();
    struct Case {
        const char* chunk;
        const char* message;
    } cases[] = {
        // a bound function with string arguments, the error coming from a Lua handler
        {"LuaMgr.MsgNotify('Battle', 'Hit', {1, 'Goblin'})", "handler failed on Goblin"},
        // a bound function's C++ exception
        {"lk.Json.Decode('{\"unterminated\": [1, 2')", "lk.Json.Decode"},
        // a wrong argument read by the binding
        {"lk.Vector2.new(1, {})", "bad argument #2: number expected, got table"},
        // a member the class has not
        {"return lk.Vector2.new(1, 2).noSuchMember", "has no member 'noSuchMember'"},
        // a static property without setter
        {"lk.Time.deltaTime = 1", "'deltaTime' is read-only"},
        // __tostring failing inside print's formatting
        {"print('a', failing)", "tostring failed"},
        // a metamethod failing while C++ reads a script's table
        {"lk.EaseFactory.FromCurve({badKey, {1, 1, 0, 0}})", "key field failed"},
        // the module searcher: a missing module, then one that does not compile
        {"require('Assets/LuaScripts/Missing.lua')", "Missing.lua"},
        {"require('Assets/LuaScripts/Broken.lua')", "Broken.lua"},
    };
    script("Assets/LuaScripts/Broken.lua", "return function(");
    for (const Case& c : cases) {
        std::string chunk = "local ok, e = pcall(function() " + std::string(c.chunk) +
                            " end) assert(not ok, 'no error') message = tostring(e)";
        EXPECT_EQ(run(chunk), "") << c.chunk;
        EXPECT_NE(global("message").find(c.message), std::string::npos)
            << c.chunk << " gave: " << global("message");
    }
    EXPECT_EQ(run("v = lk.Vector2.new(3, 4) assert(v.x == 3)"), "") << "the state goes on";
}

TEST_F(LuaBoundaryErrorsTest, MemoryTheHostsCodeTakesPastTheLimitFailsTheCallingScript) {
    LuaMgr::Limits.callSeconds = 0;
    LuaMgr::Limits.memoryBytes = std::size_t{16} << 20;
    host("");
    LuaMgr::Limits = {};
    // Fill the state to its limit, then ask the host for a large table.
    std::string big = "[";
    for (int i = 0; i < 20000; ++i) {
        big += (i ? ",\"" : "\"") + std::string(40, 'x') + std::to_string(i) + "\"";
    }
    big += "]";
    script("Assets/AssetBundle/big.json", big);
    EXPECT_EQ(run(R"(
        text = LuaMgr.LoadAsset('txt', 'Assets/AssetBundle/big.json').text
        hoard = {}
        pcall(function() while true do hoard[#hoard + 1] = string.rep('h', 1024) .. #hoard end end)
        local ok, e = pcall(lk.Json.Decode, text)
        decodedFull = tostring(ok) .. ' ' .. tostring(e)
        hoard = nil
        collectgarbage()
        decodedAfter = #lk.Json.Decode(text)
    )"),
              "");
    EXPECT_EQ(global("decodedFull"), "false not enough memory");
    EXPECT_EQ(global("decodedAfter"), "20000") << "the state goes on once memory is given back";
}

// The handler runs on the main thread, outside the coroutine that published.
TEST_F(LuaBoundaryErrorsTest, AYieldWhereNoneCanBeFailsTheCoroutineAndNothingElse) {
    host(R"(
        LuaMgr.MsgRegist('Battle', 'Hit', function() coroutine.yield() end)
        steps = 0
        lk.StartCoroutine(function()
            steps = steps + 1
            coroutine.yield()
            steps = steps + 1
            LuaMgr.MsgNotify('Battle', 'Hit', {})
            steps = steps + 1
        end)
        lk.StartCoroutine(function()
            while true do pcall(coroutine.yield) ticks = (ticks or 0) + 1 end
        end)
    )");
    player.run(3);
    EXPECT_EQ(global("steps"), "2");
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "Lua coroutine failed")) << logs.dump();
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "attempt to yield from outside a coroutine"))
        << logs.dump();
    EXPECT_EQ(global("ticks"), "3") << "a yield inside pcall resumes each frame";
}

} // namespace
} // namespace lumenkite
