#include "common/TempFolder.h"
#include "support/RunCommand.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lk::test {
namespace {

namespace fs = std::filesystem;

// The demo boots through the addressable back-end from what `pack --catalog` built: the scripts
// and tables come through the synchronous providers (a load that did not finish at once would
// throw and stop the run with status 1).
TEST(AddressableRun, TheDemoRunsFromThePackedCatalog) {
    TempFolder folder;
    const fs::path project = folder.path() / "demo";
    fs::copy(LK_SOURCE_DIR "/content/demo", project, fs::copy_options::recursive);
    const std::map<std::string, std::string> env{
        {"XDG_DATA_HOME", (folder.path() / "xdg").string()}};
    CommandResult pack = runLumenkite({"pack", project.string(), "--catalog", "--no-install"}, env);
    ASSERT_EQ(pack.status, 0) << pack.err;
    ASSERT_TRUE(fs::exists(project / "StreamingAssets/aa/Android/catalog.json"));
    CommandResult run =
        runLumenkite({"run", project.string(), "--loader", "addressable", "--platform", "android",
                      "--frames", "60", "--fixed-dt", "0.1", "--log-level", "info"},
                     env);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string log = run.out + run.err;
    EXPECT_NE(log.find("ResMgr: loading through AddressableLoader"), std::string::npos) << log;
    EXPECT_NE(log.find("all 5 modules initialised"), std::string::npos) << log;
    EXPECT_NE(log.find("level 1 loaded"), std::string::npos) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
}

} // namespace
} // namespace lk::test
