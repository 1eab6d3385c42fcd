// `lumenkite level check` as a content pipeline runs it: one line per problem on standard
// output, a summary on standard error, and the exit status to gate on; and `lumenkite pack`,
// which lists what the level rules find but packs all the same.

#include "common/TempFolder.h"
#include "support/DemoCopy.h"
#include "support/RunCommand.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace lumenkite {
namespace {

namespace fs = std::filesystem;
using lk::test::CommandResult;
using lk::test::runLumenkite;
using lk::test::TempFolder;

const fs::path kChecks = fs::path(LK_SOURCE_DIR) / "tests/editor/data/checks";

std::string fixture(const std::string& name) {
    return (kChecks / name).string();
}

TEST(LevelCheckCommand, ExitStatusAndOutputAPipelineReads) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out; // exactly, with FIXTURES standing for the fixture folder
        std::string err; // a part of it
    };
    const std::vector<Case> cases = {
        {{fixture("clean.json"), fixture("beds.json")},
         1,
         "FIXTURES/beds.json: warning: tower bed 3, item 4 (mSceneNodes[3]) at (66.5, 95.6): "
         "stands on the same spot as tower bed 1, item 2\n",
         "lumenkite level check: 2 level files, 1 problem in 1 of them"},
        {{fixture("clean.json")}, 0, "", "1 level file, no problems"},
        {{fixture("broken.json")},
         1,
         "FIXTURES/broken.json: error: expected a number, found the end of the text at line 1, "
         "column 26 (path: mStartSp)\n",
         "1 problem"},
        {{fixture("400")},
         1,
         "FIXTURES/400/5.json: warning: level number (mLevelId): is 5, which belongs in the "
         "folder 200/, not 400/: the editor and the game look for it at "
         "Assets/AssetBundle/LevelData/200/5.json\n",
         "1 level file, 1 problem"},
        {{fixture("clean.json"), fixture("no-such.json")}, 2, "", "no-such.json: no such file"},
        {{}, 2, "", "FILE is required"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"level", "check"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CommandResult r = runLumenkite(args);
        std::string out = r.out;
        for (std::size_t at; (at = out.find(kChecks.string())) != std::string::npos;) {
            out.replace(at, kChecks.string().size(), "FIXTURES");
        }
        const std::string shown = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(r.status, c.status) << shown << "\n" << r.err;
        EXPECT_EQ(out, c.out) << shown;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << shown << "\n" << r.err;
    }

    // A folder stands for all its level files; every finding is one line.
    CommandResult all = runLumenkite({"level", "check", "--quiet", kChecks.string()});
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 14) << all.out;
    EXPECT_EQ(all.err, "") << "--quiet leaves only the problems";
}

TEST(LevelCheckCommand, PackListsTheLevelsProblemsAndPacksAllTheSame) {
    TempFolder folder;
    const auto [demo, env] = lk::test::copyDemo(folder.path());
    fs::copy_file(kChecks / "turns.json", demo / "Assets/AssetBundle/LevelData/200/1.json",
                  fs::copy_options::overwrite_existing);

    CommandResult pack = runLumenkite({"pack", demo.string(), "--no-install"}, env);
    ASSERT_EQ(pack.status, 0) << pack.err;
    EXPECT_NE(pack.err.find("the level checks found 3 problems (packed all the same"),
              std::string::npos)
        << pack.err;
    EXPECT_NE(pack.err.find("  Assets/AssetBundle/LevelData/200/1.json: warning: turn 1 "
                            "(mMonster[0]): has no waves\n"),
              std::string::npos)
        << pack.err;
    EXPECT_NE(pack.out.find("bundles"), std::string::npos) << pack.out;
}

} // namespace
} // namespace lumenkite
