// What every sub-command shares: exit statuses 0/1/2, usage errors in one short line, unknown
// commands named with the valid ones, --version, output paths checked before the work.

#include "common/TempFolder.h"
#include "support/RunCommand.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace lk::test {
namespace {

namespace fs = std::filesystem;

// Counts newline characters, so a last line without one is not counted: "a\n" gives 1 and "a"
// gives 0.
std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Creates missing parent folders and replaces an existing file, which lets loops reuse one path.
// Binary mode and the string's own length keep "\r\n" and zero bytes exactly as given.
void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(CliConventions, UsageErrorsAreOneShortLineWithStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Each text in `says` need only occur somewhere in the error output. The 400 nines are all
    // digits but too large a number, and they also test the length limit below: echoing them whole
    // would exceed 240 characters.
    const std::vector<Case> cases = {
        {{"run", "--frames", "abc"}, "--frames: 'abc' is not a whole number"},
        {{"run", "--frames", std::string(400, '9')}, "is not a whole number"},
        {{"run", "--fixed-dt", "-1"}, "--fixed-dt: '-1' is not a number"},
        {{"run", "--no-such-option"}, "--no-such-option"},
        {{"bogus"},
         "unknown command 'bogus' (commands: run, edit, new, level, pack, table, update, doc)"},
        {{"table", "bogus"}, "lumenkite table: unknown command 'bogus' (commands: build, dump)"},
        {{}, "name a command: run, edit, new, level, pack, table, update, doc"},
        {{"table", "dump", "x.bytes", "-t", "NoSuchType"}, "unknown table type \"NoSuchType\""},
        {{"pack", "--platform", "desktop"}, "device platform"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) {
            // Each argument is cut to 20 characters, so the 400-digit one does not flood a failure
            // message.
            shown += " " + a.substr(0, 20);
        }
        CommandResult r = runLumenkite(c.args);
        EXPECT_EQ(r.status, 2) << shown << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << shown << "\n" << r.err;
        EXPECT_EQ(lineCount(r.err), 1u) << shown << "\n" << r.err;
        EXPECT_LT(r.err.size(), 240u) << shown << "\n" << r.err;
        // Errors belong on the error stream alone, so a caller that reads standard output gets
        // nothing to mistake for a result.
        EXPECT_EQ(r.out, "") << shown;
    }
}

TEST(CliConventions, VersionAndHelpSayWhatTheyShould) {
    CommandResult version = runLumenkite({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("lumenkite ")) << version.out;
    // Help is asked for at three depths, the program, a command and a nested command, and each
    // must state the exit statuses.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"run", "--help"}, {"table", "build", "--help"}}) {
        CommandResult help = runLumenkite(args);
        EXPECT_EQ(help.status, 0) << args.front();
        EXPECT_NE(help.out.find("Exit status: 0 success; 1 the job ran and failed"),
                  std::string::npos)
            << help.out;
    }
}

TEST(CliConventions, OutputPathsAreCheckedBeforeTheWork) {
    TempFolder folder;
    // A regular file stands where the output path needs a parent folder, so nothing can be created
    // below it, whatever the user's permissions.
    const fs::path blocker = folder.path() / "file";
    writeText(blocker, "a file where a folder would have to be");
    const std::string below = (blocker / "out.png").string();

    CommandResult shot = runLumenkite({"run", "--screenshot", below});
    EXPECT_EQ(shot.status, 2) << shot.err;
    EXPECT_NE(shot.err.find("--screenshot"), std::string::npos) << shot.err;
    EXPECT_NE(shot.err.find("is not a folder"), std::string::npos) << shot.err;
    // The status alone would not show when the path was checked; the missing "Running project"
    // line shows that the run had not begun.
    EXPECT_EQ(shot.out.find("Running project"), std::string::npos) << "ran before checking";

    // The opposite mistake: the target exists but is a folder, so no picture can be written under
    // that name.
    CommandResult intoFolder = runLumenkite({"run", "--screenshot", folder.str()});
    EXPECT_EQ(intoFolder.status, 2) << intoFolder.err;
    EXPECT_NE(intoFolder.err.find("is a folder"), std::string::npos) << intoFolder.err;

    const fs::path source = folder.path() / "skills.csv";
    writeText(source, "Id,Notes\n1,first\n");
    CommandResult table = runLumenkite({"table", "build", source.string(), "-t", "AI_skillList",
                                        "-o", (blocker / "t.bytes").string()});
    EXPECT_EQ(table.status, 2) << table.err;
    EXPECT_NE(table.err.find("-o "), std::string::npos) << table.err;
}

TEST(CliConventions, ProjectSettingsThatDoNotParseNameLineAndColumn) {
    TempFolder project;
    // The expected position is 3:11 because the bad word is on the third line, after two spaces,
    // the six characters of "name" with its quotes, a colon and a space: 2 + 6 + 1 + 1 = 10.
    writeText(project.path() / "ProjectSettings" / "project.json",
              "{\n  \"scenes\": [\"Start\"],\n  \"name\": oops\n}\n");
    CommandResult run = runLumenkite({"run", project.str(), "--frames", "1"});
    EXPECT_EQ(run.status, 1) << run.err; // content at fault, not the arguments
    EXPECT_NE(run.err.find("project.json:3:11: syntax error"), std::string::npos) << run.err;
    CommandResult pack = runLumenkite({"pack", project.str(), "--no-install"});
    EXPECT_EQ(pack.status, 1) << pack.err;
    EXPECT_NE(pack.err.find("project.json:3:11: syntax error"), std::string::npos) << pack.err;
    // A folder without settings is no project: the command cannot start.
    TempFolder empty;
    EXPECT_EQ(runLumenkite({"run", empty.str(), "--frames", "1"}).status, 2);
    EXPECT_EQ(runLumenkite({"pack", empty.str(), "--no-install"}).status, 2);
}

TEST(CliConventions, TableBuildRefusesUnknownJsonMembersAsCsvColumns) {
    TempFolder folder;
    const fs::path json = folder.path() / "skills.json";
    // The first record is good and the misspelt member comes in the second, so checking only the
    // first record's names would miss it.
    writeText(json, R"([{"Id": 1, "Notes": "a"}, {"Id": 2, "Note": "misspelt"}])");
    const fs::path csv = folder.path() / "skills.csv";
    writeText(csv, "Id,Note\n1,misspelt\n");
    const fs::path out = folder.path() / "t.bytes";
    for (const fs::path& input : {json, csv}) {
        CommandResult r = runLumenkite(
            {"table", "build", input.string(), "-t", "AI_skillList", "-o", out.string()});
        EXPECT_EQ(r.status, 1) << input << r.err;
        EXPECT_NE(r.err.find("\"Note\""), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("is not a field of AI_skillList"), std::string::npos) << r.err;
        // Neither input may leave an output file behind. Both use the same path, so this holds
        // only while no successful build comes before the loop.
        EXPECT_FALSE(fs::exists(out));
    }
    // Names match without regard to letter case, so "id" is taken for "Id". This build may create
    // the output file and so comes after the checks that it is absent.
    writeText(json, R"([{"id": 1, "notes": "letter case as CSV allows"}])");
    CommandResult ok =
        runLumenkite({"table", "build", json.string(), "-t", "AI_skillList", "-o", out.string()});
    EXPECT_EQ(ok.status, 0) << ok.err;
}

TEST(CliConventions, TableDumpOfWhatIsNoTableFails) {
    TempFolder folder;
    struct Case {
        std::string name;
        std::string bytes;
        std::string says;
    };
    // The lengths are given because a string built from a plain literal ends at its first zero
    // byte, which would leave the "junk" case empty. The count is a signed four-byte number with
    // the highest byte first: the picture's 89 50 4E 47 reads as -1991225785, hence "is negative".
    // Four zero bytes are a count of 0, so "junk" is the 4 bytes left over, and two bytes are too
    // few for any count.
    const std::vector<Case> cases = {
        {"negative count", std::string("\xff\xff\xff\xff", 4), "record count -1 is negative"},
        {"picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "is negative"},
        {"trailing bytes", std::string("\0\0\0\0junk", 8), "4 bytes follow the last of the 0"},
        {"too short", std::string("\0\0", 2), "hold no record count"},
    };
    for (const Case& c : cases) {
        const fs::path file = folder.path() / "t.bytes";
        writeText(file, c.bytes);
        CommandResult r = runLumenkite({"table", "dump", file.string(), "-t", "AI_skillList"});
        EXPECT_EQ(r.status, 1) << c.name << r.err;
        // A refused file must print nothing, not even the start of a dump, so a reader never
        // receives half a result.
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    }
    const fs::path empty = folder.path() / "empty.bytes";
    // The smallest valid table, a count of 0 with nothing after it, marks the boundary with the
    // failing cases: it succeeds and prints an empty list.
    writeText(empty, std::string("\0\0\0\0", 4));
    CommandResult r = runLumenkite({"table", "dump", empty.string(), "-t", "AI_skillList"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "[]\n");
}

TEST(CliConventions, WindowWithoutADisplayCannotStart) {
    // SDL's drawers of nothing do not count as a display, whether SDL picks one or is told to.
    for (const char* driver : {"", "offscreen", "dummy"}) {
        // Both display variables are overridden so that a desktop session on the machine running
        // the test cannot supply a window and make the command succeed.
        CommandResult r =
            runLumenkite({"run", "--window", "--frames", "1"},
                         {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", driver}});
        EXPECT_EQ(r.status, 2) << driver << r.err;
        EXPECT_NE(r.err.find("--window: no display available"), std::string::npos)
            << driver << r.err;
        // The error must also name the option that gives a picture without a window.
        EXPECT_NE(r.err.find("--screenshot FILE"), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace lk::test
