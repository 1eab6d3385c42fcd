// Script failures: taken apart into message, place and traceback; counted for the run's exit
// status; a failure repeating every frame logged once in full and then once a second.

#include "engine/present/ErrorOverlay.h"
#include "script/bridge/ScriptErrors.h"
#include "support/ScriptFixture.h"

namespace lumenkite::test {
namespace {

using lua::parseScriptFailure;
using lua::ScriptErrors;

TEST(ScriptFailureText, MessagePlaceAndTracebackAreTakenApart) {
    struct Case {
        const char* text;
        const char* message;
        const char* location;
        const char* traceback;
    };
    const Case cases[] = {
        {"Assets/LuaScripts/MainLogic.lua:3: attempt to call a nil value (global 'Boom')\n"
         "stack traceback:\n\t[C]: in ?\n\tAssets/LuaScripts/MainLogic.lua:3: in function "
         "'Update'",
         "attempt to call a nil value (global 'Boom')", "Assets/LuaScripts/MainLogic.lua:3",
         "[C]: in ?\nAssets/LuaScripts/MainLogic.lua:3: in function 'Update'"},
        // A syntax error names its place like a runtime error.
        {"Assets/LuaScripts/MainLogic.lua:1: unexpected symbol near '='",
         "unexpected symbol near '='", "Assets/LuaScripts/MainLogic.lua:1", ""},
        // The host's own failure (a bad argument) has no place: the first script frame gives it.
        {"bad argument #1: expected a string\nstack traceback:\n\t[C]: in function "
         "'LuaMgr.LoadAsset'\n\tAssets/LuaScripts/Game.lua:12: in upvalue 'load'\n\t"
         "Assets/LuaScripts/MainLogic.lua:2: in main chunk",
         "bad argument #1: expected a string", "Assets/LuaScripts/Game.lua:12",
         "[C]: in function 'LuaMgr.LoadAsset'\nAssets/LuaScripts/Game.lua:12: in upvalue "
         "'load'\nAssets/LuaScripts/MainLogic.lua:2: in main chunk"},
        {"[string \"chunk\"]:1: module 'x' not found", "module 'x' not found",
         "[string \"chunk\"]:1", ""},
        {"plain words", "plain words", "", ""},
        {"", "(no message)", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        lua::ScriptFailure f = parseScriptFailure(c.text);
        EXPECT_EQ(f.message, c.message);
        EXPECT_EQ(f.location, c.location);
        EXPECT_EQ(f.traceback, c.traceback);
    }
}

class ScriptErrorsTest : public ScriptTest {
protected:
    ScriptErrorsTest() {
        ScriptErrors::get().reset();
        ScriptErrors::get().setClock([this] { return now; });
    }
    ~ScriptErrorsTest() override {
        ScriptErrors::get().setClock({});
        ScriptErrors::get().reset();
        lk::ErrorOverlay::get().dismiss();
    }

    // The logged lines that say how often an error repeated, and the sum of their counts.
    std::pair<int, int> repeatLines() const {
        int lines = 0;
        int total = 0;
        for (const lk::log::Entry& e : logs.entries()) {
            std::size_t at = e.message.find("(repeated ");
            if (at != std::string::npos) {
                ++lines;
                total += std::stoi(e.message.substr(at + 10));
            }
        }
        return {lines, total};
    }

    double now = 0;
};

TEST_F(ScriptErrorsTest, AnErrorEveryFrameIsLoggedOnceThenOnceASecond) {
    LuaMgr& lua = host("function Update() local t = nil; return t.x end");
    ASSERT_EQ(ScriptErrors::get().count(), 0u) << logs.dump();
    for (int frame = 0; frame < 150; ++frame) { // 64 frames a second
        now = frame / 64.0;                     // exact in binary: windows end on whole seconds
        lua.Update();
    }
    ScriptErrors::get().flush();

    EXPECT_EQ(ScriptErrors::get().count(), 150u);
    std::size_t full = 0;
    for (const lk::log::Entry& e : logs.entries()) {
        full += e.message.find("stack traceback:") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(full, 1u) << logs.dump();
    auto [lines, total] = repeatLines();
    EXPECT_EQ(lines, 3) << logs.dump(); // after 1 s, after 2 s, and the rest at the end
    EXPECT_EQ(total, 149);
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "(repeated 64 times in the last second)"))
        << logs.dump();
    EXPECT_EQ(ScriptErrors::get().summary(),
              "150 script error(s); first: Assets/LuaScripts/MainLogic.lua:1: attempt to index a "
              "nil value (local 't')");
    // The overlay shows it, with the traceback.
    ASSERT_TRUE(lk::ErrorOverlay::get().visible());
    EXPECT_EQ(lk::ErrorOverlay::get().report().location, "Assets/LuaScripts/MainLogic.lua:1");
    EXPECT_NE(lk::ErrorOverlay::get().report().traceback.find("in function 'Update'"),
              std::string::npos);
}

TEST_F(ScriptErrorsTest, TwoAlternatingErrorsEachCollapseAndSayWhichRepeated) {
    LuaMgr& lua = host("local n = 0\n"
                       "function Update() n = n + 1; if n % 2 == 0 then error('even') end\n"
                       "error('odd') end");
    for (int frame = 0; frame < 90; ++frame) {
        now = frame / 64.0; // exact in binary: windows end on whole seconds
        lua.Update();
    }
    ScriptErrors::get().flush();
    EXPECT_EQ(ScriptErrors::get().count(), 90u);
    auto [lines, total] = repeatLines();
    EXPECT_EQ(total, 88) << logs.dump();
    EXPECT_EQ(lines, 4) << logs.dump();
    // Interleaved, a repeat line names the error it counts.
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "MainLogic.lua:2: even (repeated"))
        << logs.dump();
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "MainLogic.lua:3: odd (repeated"))
        << logs.dump();
    EXPECT_EQ(ScriptErrors::get().first()->message, "odd");
}

TEST_F(ScriptErrorsTest, EntryScriptFailuresCount) {
    host("local x = = 1");
    EXPECT_EQ(ScriptErrors::get().count(), 1u);
    EXPECT_EQ(ScriptErrors::get().first()->location, "Assets/LuaScripts/MainLogic.lua:1");
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "LuaMgr: the entry script failed: "));
}

} // namespace
} // namespace lumenkite::test
