// `lumenkite pack` as a user meets it: content checked first with every problem listed, plain
// progress lines off a terminal, sets that switch as a whole even when the pack is killed, and
// `run --loader bundles` noticing installed bundles built from other content.

#include "common/TempFolder.h"
#include "engine/filesystem/FileIO.h"
#include "engine/text/Md5.h"
#include "support/RunCommand.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>

namespace lk::test {
namespace {

namespace stdfs = std::filesystem;
using ::testing::HasSubstr;

// Three bundles chosen by folder, with SetUp writing one file for each. The summaries tested below
// count 4 bundles and 4 assets, one more than is listed here.
const char* const kLayout = R"({"projectId": "pack-fixture", "bundles": [
  {"name": "scripts", "include": ["Assets/LuaScripts/"]},
  {"name": "levels", "include": ["Assets/AssetBundle/LevelData/"]},
  {"name": "tables", "include": ["Assets/AssetBundle/TableConfige/"]}
]})";

// A minimal project and a separate user folder, both temporary, so that the packaged set and the
// installed one can be examined apart.
class PackCommand : public ::testing::Test {
protected:
    // A fatal failure in here, even inside write(), keeps the test body from running on a
    // half-written project.
    void SetUp() override {
        write("ProjectSettings/project.json", kLayout);
        write("Assets/LuaScripts/MainLogic.lua", "local x = 1\nreturn x\n");
        write("Assets/AssetBundle/LevelData/1/1.json", R"({"mLevelId":1})");
        write("Assets/AssetBundle/TableConfige/Item.json", R"([{"ID":1}])");
    }

    void write(const std::string& relative, const std::string& text) {
        ASSERT_TRUE(fs::writeFileAtomic(project.path() / relative, text));
    }

    // Packs and waits for the end. --user-data sends the installed bundles to the temporary user
    // folder; extra options go after the fixed ones.
    CommandResult pack(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"pack", project.str(), "--user-data", user.str()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runLumenkite(args);
    }

    stdfs::path packaged() const {
        return project.path() / "StreamingAssets" / "AssetBundle" / "Android";
    }
    stdfs::path installed() const { return user.path() / "AssetBundle" / "Android"; }

    TempFolder project;
    TempFolder user;
};

// Three files broken in three ways, all of which a single run has to report instead of stopping at
// the first.
TEST_F(PackCommand, RefusesContentWithProblemsListingEveryOne) {
    write("Assets/LuaScripts/Broken.lua", "local x = 1\nlocal y = = 2\n");
    write("Assets/AssetBundle/TableConfige/Shop.json", "[{\"ID\": 1,\n  ]");
    // Well-formed JSON, but with a string as the level number, so only a check of the values can
    // find it.
    write("Assets/AssetBundle/LevelData/1/2.json", R"({"mLevelId": "two"})");
    CommandResult r = pack();
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr("3 problems in the content"));
    EXPECT_THAT(r.err, HasSubstr("Assets/LuaScripts/Broken.lua:2: unexpected symbol near '='"));
    EXPECT_THAT(r.err, HasSubstr("Assets/AssetBundle/TableConfige/Shop.json:2:3: syntax error"));
    EXPECT_THAT(r.err, HasSubstr("Assets/AssetBundle/LevelData/1/2.json:1:"));
    // Neither output folder may exist, which shows that the refusal came before anything was
    // written.
    EXPECT_FALSE(stdfs::exists(project.path() / "StreamingAssets"));
    EXPECT_FALSE(stdfs::exists(user.path() / "AssetBundle"));

    // The same broken content packs once the check is turned off, so it was the check alone that
    // refused it.
    CommandResult unchecked = pack({"--no-check"});
    EXPECT_EQ(unchecked.status, 0) << unchecked.err;
    EXPECT_TRUE(stdfs::exists(packaged() / "Version.xml"));
}

TEST_F(PackCommand, AProjectIdThatIsNoPlainNameIsRefused) {
    // The id names the project's folder in the per-user data, so a slash or ".." in it would lead
    // to another place.
    write("ProjectSettings/project.json", R"({"projectId": "a/../other", "bundles": []})");
    CommandResult r = pack();
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr("\"projectId\": a project id holds only"));
}

TEST_F(PackCommand, OffATerminalProgressIsPlainLinesAndASummary) {
    CommandResult r = pack();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("read 3 files, "));
    EXPECT_THAT(r.out, HasSubstr("scripts.bundle"));
    EXPECT_THAT(r.out, HasSubstr("4 bundles, 4 assets, "));
    EXPECT_THAT(r.out, HasSubstr("installed into " + installed().string()));
    // runProgram sends stdout to a file, so carriage returns and escape sequences, which redraw a
    // line, have no place in it.
    EXPECT_EQ(r.out.find('\r'), std::string::npos) << "terminal codes in a pipe";
    EXPECT_EQ(r.out.find("\033["), std::string::npos);
}

TEST_F(PackCommand, OnATerminalProgressIsOneLineRedrawnInPlace) {
    // script(1) (bsdutils, part of every Debian) gives the command a terminal.
    if (!stdfs::exists("/usr/bin/script")) {
        // Skipped rather than failed, since the tool belongs to the machine and not to this
        // program.
        GTEST_SKIP() << "no /usr/bin/script to run pack on a terminal";
    }
    const std::string command =
        std::string(LK_LUMENKITE) + " pack " + project.str() + " --user-data " + user.str();
    // -c takes the command as one string, -e hands back its exit status so that r.status is pack's
    // own, -q drops script's messages, and /dev/null takes the recording.
    CommandResult r = runProgram("/usr/bin/script", {"-qec", command, "/dev/null"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The carriage return before the bar is what draws it over the previous one.
    EXPECT_THAT(r.out, HasSubstr("\r[####"));
    EXPECT_THAT(r.out, HasSubstr("reading 3 of 3 files"));
    EXPECT_THAT(r.out, HasSubstr("read 3 files, "));
    EXPECT_THAT(r.out, HasSubstr("writing bundle 2 of 4"));
    EXPECT_THAT(r.out, HasSubstr("4 bundles, 4 assets, "));
}

// Every bundle Version.xml lists is there with its hash, and no other bundle: one whole set.
std::string setProblem(const stdfs::path& folder) {
    // An empty result means no problem, and a folder that doesn't exist counts as that.
    if (!stdfs::exists(folder)) {
        return {};
    }
    pugi::xml_document version;
    if (!version.load_file((folder / "Version.xml").c_str())) {
        return "no readable Version.xml in " + folder.string();
    }
    std::set<std::string> listed;
    // The element name has to be spelled as it is in Version.xml. Under another name the loop
    // would find no items, and the bundles in the folder would be reported as unlisted.
    for (pugi::xml_node item : version.child("AseetBundle").children("BundleItem")) {
        const std::string name = item.attribute("Name").value();
        listed.insert(name);
        auto bytes = fs::readFile(folder / name);
        if (!bytes) {
            return name + " is listed but missing";
        }
        // Hashed over the whole file, so a bundle cut short or left from another set shows up even
        // though its name is right.
        if (text::md5Hex(*bytes) != item.attribute("Hash").value()) {
            return name + " does not match its hash in Version.xml";
        }
    }
    // The opposite direction: a bundle left over from another set has no entry. Files without the
    // .bundle ending, such as Version.xml itself, are passed over.
    for (const stdfs::directory_entry& e : stdfs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.ends_with(".bundle") && !listed.contains(name)) {
            return name + " is not in Version.xml";
        }
    }
    return {};
}

TEST_F(PackCommand, AKilledPackLeavesTheOldSetOrTheNewOneNeverAMix) {
    // Enough content that a pack takes a while, so kills land at every stage of it.
    for (int i = 0; i < 150; ++i) {
        write("Assets/AssetBundle/TableConfige/T" + std::to_string(i) + ".json",
              "[{\"ID\":" + std::to_string(i) + ",\"Text\":\"" + std::string(3000, 'x') + "\"}]");
    }
    // Puts a whole set in both folders first, so that each killed pack has an old one to replace.
    ASSERT_EQ(pack().status, 0);
    // A fixed seed repeats the same delays on each run of the test; the stage a kill hits still
    // depends on the machine's speed.
    std::mt19937 random(18);
    int killed = 0;
    for (int round = 0; round < 12; ++round) {
        // New content every round, so an old and a new set differ in every bundle.
        write("Assets/LuaScripts/MainLogic.lua", "return " + std::to_string(round) + "\n");
        write("Assets/AssetBundle/TableConfige/T0.json",
              "[{\"ID\":0,\"Round\":" + std::to_string(round) + "}]");
        write("Assets/AssetBundle/LevelData/1/1.json",
              "{\"mLevelId\":1,\"mLevelName\":\"" + std::to_string(round) + "\"}");
        // Not pack(), which would wait for the end; this gives back the process id at once, for
        // the kill below.
        const int pid = startLumenkite({"pack", project.str(), "--user-data", user.str()});
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 600)(random)));
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting makes sure the process is gone before the folders are read. Until then its id
        // stays taken, so the kill can't reach another process even if the pack had already
        // finished.
        waitpid(pid, &status, 0);
        // A pack that finished before the signal exited normally and isn't counted.
        killed += WIFSIGNALED(status) ? 1 : 0;
        // Each folder is checked on its own: after a kill between the two switches, one may hold
        // the new set and the other still the old.
        EXPECT_EQ(setProblem(packaged()), "") << "round " << round;
        EXPECT_EQ(setProblem(installed()), "") << "round " << round;
    }
    // The next pack clears what the killed ones left beside the folders.
    ASSERT_EQ(pack().status, 0);
    EXPECT_EQ(setProblem(packaged()), "");
    // Beside the folder only its lock stays; no staging copy, old set or switch mark.
    std::vector<std::string> beside;
    for (const stdfs::directory_entry& e : stdfs::directory_iterator(packaged().parent_path())) {
        beside.push_back(e.path().filename().string());
    }
    // A directory iterator gives entries in no fixed order, so they are sorted before the
    // comparison; "." sorts before "A".
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{".Android.lock", "Android"}));
    for (const stdfs::directory_entry& e : stdfs::directory_iterator(packaged())) {
        EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << e.path();
    }
    // Guards the test itself: if every pack beat its kill, the checks above would have seen
    // finished sets only.
    EXPECT_GT(killed, 0) << "no pack was killed while it worked; the test proved nothing";
}

TEST(PackAndRun, RunOnBundlesWarnsWhenTheInstalledOnesAreFromOtherContent) {
    TempFolder copy;
    TempFolder dataHome;
    stdfs::copy(LK_SOURCE_DIR "/content/demo", copy.path(), stdfs::copy_options::recursive);
    const std::map<std::string, std::string> env{{"XDG_DATA_HOME", dataHome.str()}};
    // Shared by both runs, so that only the content packed in between can make their output
    // differ.
    const std::vector<std::string> run{"run",        copy.str(), "--loader", "bundles",
                                       "--platform", "android",  "--frames", "3",
                                       "--fixed-dt", "0.1"};
    ASSERT_EQ(runLumenkite({"pack", copy.str()}, env).status, 0);
    CommandResult fresh = runLumenkite(run, env);
    // Both streams are searched, so the check holds wherever the warning is printed.
    EXPECT_EQ(fresh.out.find("built from other content"), std::string::npos) << fresh.out;
    EXPECT_EQ(fresh.err.find("built from other content"), std::string::npos) << fresh.err;
    // The per-user folder is keyed by the project's id, not its folder name.
    EXPECT_TRUE(stdfs::exists(dataHome.path() / "lumenkite" / "lumenkite-demo"));

    const stdfs::path script = copy.path() / "Assets" / "LuaScripts" / "MainLogic.lua";
    // An added Lua comment changes the file's bytes, and so its bundle, but not what the script
    // does.
    ASSERT_TRUE(fs::writeFileAtomic(script, fs::readFile(script).valueOr("") + "\n-- changed\n"));
    // --no-install renews only the packaged set; the installed one stays as the first pack left
    // it, and the two now differ.
    ASSERT_EQ(runLumenkite({"pack", copy.str(), "--no-install"}, env).status, 0);
    CommandResult stale = runLumenkite(run, env);
    EXPECT_THAT(stale.out + stale.err,
                HasSubstr("were built from other content than the packaged ones"));
}

} // namespace
} // namespace lk::test
