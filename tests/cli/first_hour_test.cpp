// A game programmer's first hour: `lumenkite new`, running the new project from inside it, and
// script failures that end a run with exit status 1 and a summary as the last line.

#include "common/TempFolder.h"
#include "engine/assets/Picture.h"
#include "engine/filesystem/FileIO.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>
#include <regex>

namespace lumenkite::test {
namespace {

namespace fs = std::filesystem;

// What one run gave. The streams are joined for searches that don't care where a message went,
// while the last line comes from stderr alone.
struct Ran {
    int status = -1;
    std::string output;   // stdout, then stderr
    std::string lastLine; // the last line of stderr
};

// Trailing newlines are skipped before the last line is cut out: for stderr "a\nb\n\n", end is 2,
// the newline before it is at 1, start becomes 2 and the last line is "b". Empty stderr, or one of
// newlines only, leaves lastLine empty.
Ran collected(lk::test::CommandResult r) {
    Ran out{r.status, r.out + r.err, {}};
    std::size_t end = r.err.find_last_not_of('\n');
    if (end != std::string::npos) {
        std::size_t start = r.err.rfind('\n', end);
        // With no newline before the end, the text is a single line and starts at 0.
        start = start == std::string::npos ? 0 : start + 1;
        out.lastLine = r.err.substr(start, end - start + 1);
    }
    return out;
}

// `lumenkite ARGS` in `folder`, with per-user data (preferences, analytics queue) in `data`, so
// runs of the demo here never share files with the demo tests running beside them.
Ran runIn(const fs::path& folder, std::vector<std::string> args, const fs::path& data) {
    // Only XDG_DATA_HOME is changed; the rest of the test's environment reaches the program as it
    // is.
    return collected(
        lk::test::runLumenkite(args, {{"XDG_DATA_HOME", data.string()}}, folder.string()));
}

// Every test starts from a project freshly made by `lumenkite new` in a temporary folder of its
// own, with the data folder beside the project.
class FirstHourTest : public ::testing::Test {
protected:
    // A constructor can't use ASSERT_*, which returns from the function, so a failed `new` is
    // reported here and the test body still runs.
    FirstHourTest() : project(temp.path() / "mygame") {
        Ran made = lumenkite(temp.path(), {"new", "mygame", "--name", "Kite Game"});
        EXPECT_EQ(made.status, 0) << made.output;
    }

    Ran lumenkite(const fs::path& folder, std::vector<std::string> args) {
        return runIn(folder, std::move(args), temp.path() / "data");
    }

    // Replaces the whole entry script. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void writeEntryScript(const std::string& text) {
        ASSERT_TRUE(lk::fs::writeFileAtomic(project / "Assets/LuaScripts/MainLogic.lua", text));
    }

    // Must stay declared before project, whose initializer calls temp.path(); members are
    // initialized in declaration order.
    lk::test::TempFolder temp;
    fs::path project;
};

TEST_F(FirstHourTest, NewProjectRunsHeadlessAnswersAClickAndDrawsItsFrame) {
    for (const char* file :
         {"ProjectSettings/project.json", "Assets/Scenes/Start.scene",
          "Assets/LuaScripts/MainLogic.lua", "Assets/Art/kite.png", "README.md"}) {
        EXPECT_TRUE(fs::is_regular_file(project / file)) << file;
    }
    auto settings = lk::fs::readFile(project / "ProjectSettings/project.json");
    ASSERT_TRUE(settings);
    // The pattern is that of a random (version 4) UUID: the third group starts with 4, the fourth
    // with 8, 9, a or b.
    EXPECT_TRUE(std::regex_search(
        *settings,
        std::regex(
            R"("projectId": "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")")))
        << *settings;

    // Written one folder above the project, which is why the run, whose working folder is the
    // project, names it with "../".
    ASSERT_TRUE(lk::fs::writeFileAtomic(temp.path() / "click.replay", "20 click 640 310\n"));
    Ran ran = lumenkite(
        project, {"run", "--frames", "30", "--fixed-dt", "0.0166", "--input", "../click.replay"});
    EXPECT_EQ(ran.status, 0) << ran.output;
    EXPECT_NE(ran.output.find("Running project 'Kite Game'"), std::string::npos) << ran.output;
    EXPECT_NE(ran.output.find("kite clicked: 1"), std::string::npos) << ran.output;
    // A run can exit with 0 and still have logged something, so the log is searched for errors and
    // warnings as well.
    EXPECT_EQ(ran.output.find("[error]"), std::string::npos) << ran.output;
    EXPECT_EQ(ran.output.find("[warning]"), std::string::npos) << ran.output;

    // The relative picture path is taken from the working folder, so the file is expected in the
    // project's root.
    Ran shot = lumenkite(project, {"run", "--screenshot", "frame.png"});
    ASSERT_EQ(shot.status, 0) << shot.output;
    auto bytes = lk::fs::readFile(project / "frame.png");
    ASSERT_TRUE(bytes);
    auto picture = lk::decodePicture(*bytes);
    ASSERT_TRUE(picture) << picture.error();
    // Fatal, because px below counts on rows of exactly 1280 pixels.
    ASSERT_EQ(picture->width, 1280);
    auto px = [&](int x, int y) {
        // Four bytes per pixel, row after row: px(50, 50) starts at byte (50 * 1280 + 50) * 4 =
        // 256200. Alpha is left out of the comparison.
        const std::uint8_t* p = &picture->rgba[(static_cast<std::size_t>(y) * 1280 + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(px(50, 50), (std::array<int, 3>{31, 41, 61}));    // the camera's background
    EXPECT_EQ(px(590, 300), (std::array<int, 3>{240, 90, 60})); // the kite's red half
    // Counts bright pixels along one row, 400 wide, instead of comparing exact glyph shapes. The
    // background's red is 31, far below the limit of 200, so it adds nothing.
    int ink = 0;                                                // the label below the kite
    for (int x = 440; x < 840; ++x) {
        ink += px(x, 560)[0] > 200 ? 1 : 0;
    }
    EXPECT_GT(ink, 10);
}

TEST_F(FirstHourTest, CommandsInsideAProjectWorkOnItAndOutsideOnTheDemo) {
    // Two folders below the project's root, so the project has to be found from a folder that
    // isn't its own root.
    Ran inside = lumenkite(project / "Assets" / "LuaScripts",
                           {"run", "--frames", "10", "--fixed-dt", "0.0166"});
    EXPECT_EQ(inside.status, 0) << inside.output;
    EXPECT_NE(inside.output.find("Running project 'Kite Game'"), std::string::npos)
        << inside.output;

    // The parent folder holds mygame but isn't inside it, so the run falls to the demo.
    Ran outside = lumenkite(temp.path(), {"run", "--frames", "3", "--fixed-dt", "0.0166"});
    EXPECT_EQ(outside.status, 0) << outside.output;
    EXPECT_NE(outside.output.find("Running project 'Lumenkite Demo'"), std::string::npos)
        << outside.output;

    Ran packed = lumenkite(project / "Assets", {"pack", "--no-install"});
    EXPECT_EQ(packed.status, 0) << packed.output;
    // The bundles belong under the project's root, not under Assets, where the command was
    // started.
    EXPECT_TRUE(fs::is_directory(project / "StreamingAssets/AssetBundle/Android")) << packed.output;
}

TEST_F(FirstHourTest, NewRefusesAFolderThatIsNotEmpty) {
    // The constructor has already filled mygame, so the same name now meets a folder with files in
    // it.
    Ran again = lumenkite(temp.path(), {"new", "mygame"});
    EXPECT_EQ(again.status, 2) << again.output;
    EXPECT_NE(again.output.find("not an empty folder"), std::string::npos) << again.output;
}

// All cases share one project, each overwriting the script of the one before. The order matters:
// the last case leaves its failing Update() in place for the longer run after the loop.
TEST_F(FirstHourTest, ScriptFailuresEndTheRunWithStatusOneAndASummary) {
    struct Case {
        const char* what;
        const char* script;
        // Matched against the whole line by regex_match, so a pattern must end in .* where more
        // text may follow.
        const char* lastLine; // a pattern
    };
    const Case cases[] = {
        {"syntax error in the entry script", "local x = = 1\n",
         R"(1 script error\(s\); first: Assets/LuaScripts/MainLogic\.lua:1: unexpected symbol near '='.*)"},
        {"error at the top level", "local t = nil\nprint(t.x)\n",
         R"(1 script error\(s\); first: Assets/LuaScripts/MainLogic\.lua:2: attempt to index a nil value \(local 't'\))"},
        {"error in every frame", "function Update()\n  error('boom')\nend\n",
         R"(2[0-9] script error\(s\); first: Assets/LuaScripts/MainLogic\.lua:2: boom)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeEntryScript(c.script);
        Ran ran = lumenkite(project, {"run", "--frames", "30", "--fixed-dt", "0.0166"});
        EXPECT_EQ(ran.status, 1) << ran.output;
        EXPECT_TRUE(std::regex_match(ran.lastLine, std::regex(c.lastLine))) << ran.output;
    }
    // The per-frame error was logged in full once (its traceback), not every frame.
    Ran ran = lumenkite(project, {"run", "--frames", "200", "--fixed-dt", "0.0166"});
    // The message checked last follows from the frame time: 60 frames make 0.996 s, and the 61st
    // brings it to 1.0126 s.
    std::size_t tracebacks = 0;
    for (std::size_t at = ran.output.find("stack traceback:"); at != std::string::npos;
         at = ran.output.find("stack traceback:", at + 1)) {
        ++tracebacks;
    }
    EXPECT_EQ(tracebacks, 1u) << ran.output;
    // 0.0166 s frames: a second is full after 61 of them.
    EXPECT_NE(ran.output.find("(repeated 61 times in the last second)"), std::string::npos)
        << ran.output;
}

TEST_F(FirstHourTest, AnInterruptedRunAfterScriptErrorsExitsWithStatusOne) {
    writeEntryScript("function Update()\n  error('boom')\nend\n");
    // On the real clock until one SIGINT (--foreground: to the program alone, as Ctrl-C would
    // be once); the run stops at the end of that frame.
    Ran ran = collected(lk::test::runProgram(
        "/usr/bin/timeout",
        {"--foreground", "--preserve-status", "-s", "INT", "5", LK_LUMENKITE, "run"}, {},
        project.string()));
    // --preserve-status makes timeout pass on the program's own status; otherwise it would return
    // 124 once the time was up.
    EXPECT_EQ(ran.status, 1) << ran.output;
    // The number of errors is left open, since the frames that fit into five real seconds differ
    // between machines.
    EXPECT_TRUE(std::regex_match(
        ran.lastLine,
        std::regex(R"([0-9]+ script error\(s\); first: Assets/LuaScripts/MainLogic\.lua:2: boom)")))
        << ran.output;
}

} // namespace
} // namespace lumenkite::test
