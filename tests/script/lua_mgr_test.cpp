/*
 * Covers the life of the script host: running the entry script, caching its global callbacks,
 * loading modules, reporting errors, and disposing and starting again. Scripts are put into an
 * in-memory back-end with script() or host(), the host's methods are called directly, and the
 * outcome is read from Lua globals, from the log and from the list of paths the back-end was asked
 * for. LuaMgr is a singleton, so tests that need a second environment dispose of the first before
 * calling Init again. One test swaps the resource back-end to compare how each explains a missing
 * module.
 */
#include "common/TempFolder.h"
#include "engine/assets/ResourceStore.h"
#include "engine/player/Player.h"
#include "resources/loaders/EditorLoader.h"
#include "resources/loaders/ResourceLoader.h"
#include "support/ScriptFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace lumenkite {
namespace {

using test::ScriptTest;

// The entry script defines Update alone. The other three callbacks must then pass as silent
// no-ops, which the error count of zero at the end confirms.
TEST_F(ScriptTest, RequiresByAssetPathAndCallsOnlyTheDefinedGlobals) {
    script("Assets/LuaScripts/Util.lua", "return { step = function() return 1 end }");
    LuaMgr& lua = host(R"(
        local util = require 'Assets/LuaScripts/Util.lua'
        updates = 0
        function Update() updates = updates + util.step() end
    )");
    EXPECT_TRUE(lua.IsInited());
    EXPECT_TRUE(lua.mLuaUpdateCall);
    EXPECT_FALSE(lua.mLuaLateUpdateCall);
    for (int i = 0; i < 3; ++i) {
        lua.Update();
        lua.LateUpdate();
        lua.FixedUpdate();
        lua.OnApplicationPause(true);
    }
    EXPECT_EQ(global("updates"), "3");
    // The comparison is exact, so it also rules out extra probes with altered names or added
    // extensions: the entry script is asked for first, then the module it requires.
    EXPECT_EQ(backEnd->asked, (std::vector<std::string>{"Assets/LuaScripts/MainLogic.lua",
                                                        "Assets/LuaScripts/Util.lua"}))
        << "module names are asset paths, unchanged";
    EXPECT_EQ(logs.count(lk::log::Level::Error), 0u) << logs.dump();
}

// The script appends to a string instead of setting a flag, so the test sees the order of the two
// calls as well as their arguments.
TEST_F(ScriptTest, PauseAndResumeReachTheScript) {
    LuaMgr& lua =
        host("seen = '' function OnApplicationPause(p) seen = seen .. tostring(p) .. ' ' end");
    lua.OnApplicationPause(true);
    lua.OnApplicationPause(false);
    EXPECT_EQ(global("seen"), "true false ");
}

TEST_F(ScriptTest, AFailingEntryScriptLeavesTheHostInitialisedButSilent) {
    struct Case {
        const char* what;
        const char* entry; // null: no entry script at all
        const char* logged;
    };
    // The third and fourth cases differ in where the error arises. 'runtime' defines Update before
    // failing, so it shows that a half-run script contributes no callbacks; the last one must name
    // the inner file, not the entry script that required it.
    for (const Case& c : {
             Case{"missing", nullptr, "module 'Assets/LuaScripts/MainLogic.lua' not found"},
             Case{"syntax", "function Update( end", "MainLogic.lua:1:"},
             Case{"runtime", "function Update() end error('boom')", "boom"},
             Case{"in a required script",
                  "require 'Assets/LuaScripts/Bad.lua' function Update() end",
                  "Bad.lua:1: attempt to call a nil value"},
         }) {
        // Starts each case without an environment or leftover assets. Otherwise the 'syntax' entry
        // or an earlier Lua state could decide the result of the next case.
        LuaMgr::Instance()->Dispose();
        backEnd->assets.clear();
        script("Assets/LuaScripts/Bad.lua", "undefined_function()");
        if (c.entry != nullptr) {
            script("Assets/LuaScripts/MainLogic.lua", c.entry);
        }
        // Init is called directly because host() takes the text of an entry script, and the first
        // case needs there to be none.
        LuaMgr& lua = *LuaMgr::Instance();
        lua.Init();
        EXPECT_TRUE(lua.IsInited()) << c.what;
        EXPECT_FALSE(lua.mLuaUpdateCall) << c.what << ": nothing is cached after a failure";
        EXPECT_TRUE(logs.contains(lk::log::Level::Error, c.logged)) << c.what << "\n"
                                                                    << logs.dump();
        // A traceback is expected even for a script that was not found or did not parse, where no
        // line of it ever ran.
        EXPECT_TRUE(logs.contains(lk::log::Level::Error, "stack traceback")) << c.what;
    }
}

// require reaches scripts only through the resource manager: Lua's own file and C-library
// searchers are gone, and "not found" says what was looked up and by which back-end rule.
TEST_F(ScriptTest, RequireFindsScriptsOnlyThroughTheResourceManager) {
    lk::test::TempFolder project;
    auto write = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories((project.path() / path).parent_path());
        std::ofstream(project.path() / path) << text;
    };
    write("Assets/Resources/Top.lua", "return 'top'");
    write("Assets/LuaScripts/Deep.lua", "return 'deep'");
    write("outside.lua", "return 'outside'");
    lk::ResourceStore store(project.path());
    // Clears the current store on leaving the test, including the early return of a failed ASSERT.
    // It is declared after store and so destroyed before it, which keeps the global pointer from
    // outliving its target.
    struct Current {
        explicit Current(lk::ResourceStore& s) { lk::ResourceStore::setCurrent(&s); }
        ~Current() { lk::ResourceStore::setCurrent(nullptr); }
    } current(store);
    host("");

    // Pointing Lua's search paths at a folder of scripts finds nothing there.
    ASSERT_EQ(run("package.path = '" + project.str() + "/?.lua' package.cpath = '" + project.str() +
                  "/?.so' ok, err = pcall(require, 'outside') n = #package.searchers"),
              "");
    // outside.lua really exists in the project folder and package.path points at it, so a
    // remaining file searcher would have made ok true.
    EXPECT_EQ(global("ok"), "false");
    EXPECT_EQ(global("n"), "2") << "the preload searcher and the host's";
    // "no file" is how Lua's own searchers list the paths they tried, so its absence shows that
    // they had no part in the message.
    EXPECT_EQ(global("err").find("no file"), std::string::npos) << global("err");

    struct Case {
        const char* backEnd;
        std::function<std::unique_ptr<IResLoader>()> make; // null: the test's own back-end
        const char* module;
        const char* result; // the module's value, or part of the error
    };
    // r holds the module's value on success and the error text on failure, so one substring check
    // serves both kinds of case.
    for (const Case& c : {
             Case{"memory", nullptr, "Assets/LuaScripts/Gone.lua",
                  "no script asset 'Assets/LuaScripts/Gone.lua': the resource back-end has no "
                  "asset at 'Assets/LuaScripts/Gone.lua'"},
             Case{"resources", [] { return std::make_unique<ResourceLoader>(); },
                  "Assets/Resources/Top.lua", "top"},
             Case{"resources", [] { return std::make_unique<ResourceLoader>(); },
                  "Assets/LuaScripts/Gone.lua",
                  "the resources back-end looks it up by its file name 'Gone' alone, so the file "
                  "must sit at the top of a Resources folder (Assets/Resources/Gone.<extension>)"},
             Case{"editor", [] { return std::make_unique<EditorLoader>(); },
                  "Assets/LuaScripts/Deep.lua",
                  "the editor back-end loads nothing unless it reads the project's files"},
         }) {
        // The replaced loader stays in place for the following cases and nothing restores the
        // in-memory one, so the case with a null make has to come first.
        if (c.make) {
            ResMgr::Instance()->mResLoader = c.make();
        }
        // Gone.lua is required under two back-ends. That works because a failed require leaves
        // nothing in package.loaded, so the second attempt searches again.
        ASSERT_EQ(run(std::string("ok, r = pcall(require, '") + c.module + "')"), "");
        EXPECT_NE(global("r").find(c.result), std::string::npos)
            << c.backEnd << " " << c.module << ": " << global("r");
        EXPECT_EQ(global("r").find("no file"), std::string::npos) << global("r");
    }
}

TEST_F(ScriptTest, AnErrorInUpdateIsLoggedAndTheNextFrameCallsAgain) {
    // calls goes up before the error is raised, so the two frames log different messages and the
    // test can tell a second call from a repeated log line.
    LuaMgr& lua =
        host("calls = 0 function Update() calls = calls + 1 error('frame ' .. calls) end");
    lua.Update();
    lua.Update();
    EXPECT_EQ(global("calls"), "2");
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "frame 1"));
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, "frame 2"));
}

TEST_F(ScriptTest, GetTableRecordByKeyAsksTheScriptsAndNamesWhatIsMissing) {
    LuaMgr& lua = host("");
    // Without the Lua global the result is a none value and one error line. The message lists the
    // key before the id, whereas the arguments come as file, id, key.
    EXPECT_TRUE(lua.GetTableRecordByKey("Table_Language", "k1", "English").isNone());
    EXPECT_TRUE(
        logs.contains(lk::log::Level::Error,
                      "GetTableRecordByKey Error fileName =Table_Language, key =English, id =k1"));

    EXPECT_EQ(
        run(R"(function GetTableRecordByKey(file, id, key) return file .. '/' .. id .. '/' .. key end)"),
        "");
    MsgValue value = lua.GetTableRecordByKey("Table_Language", "k1", "English");
    ASSERT_EQ(value.kind(), MsgValue::Kind::String) << "the global is looked up again";
    EXPECT_EQ(value.asString(), "Table_Language/k1/English");
}

TEST_F(ScriptTest, DisposeTwiceAndInitAgainMakesAFreshEnvironment) {
    // x would become 2 if the entry script ran again in a surviving environment. Getting 1 after
    // Init proves that the globals were thrown away.
    LuaMgr& lua = host("x = (x or 0) + 1 function Update() end");
    lua.Dispose();
    lua.Dispose();
    EXPECT_FALSE(lua.IsInited());
    EXPECT_FALSE(lua.mLuaUpdateCall);
    lua.Update(); // nothing to call
    lua.Init();
    EXPECT_EQ(global("x"), "1") << "a new environment runs the entry script afresh";
}

TEST_F(ScriptTest, PrintWritesInformationLines) {
    host("print('hello', 42, nil)");
    // Matches Lua's own print: the arguments are joined by tabs and nil is written out as text.
    EXPECT_TRUE(logs.contains(lk::log::Level::Info, "hello\t42\tnil"));
}

} // namespace
} // namespace lumenkite
