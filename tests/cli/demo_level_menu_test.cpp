// A level saved by the editor is played by the demo through its level menu: `lumenkite edit`
// saves level 2 into a copy of the demo, then a run of the copy opens the pause view, its level
// menu, and picks level 2.

#include "common/TempFolder.h"
#include "engine/filesystem/FileIO.h"
#include "support/RunCommand.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lumenkite {
namespace {

namespace fs = std::filesystem;
using lk::test::runLumenkite;
using lk::test::TempFolder;

TEST(DemoLevelMenu, ALevelSavedByTheEditorIsPlayedFromTheMenu) {
    TempFolder folder;
    const fs::path demo = folder.path() / "demo";
    fs::copy(fs::path(LK_SOURCE_DIR) / "content/demo", demo,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const std::map<std::string, std::string> env = {
        {"XDG_DATA_HOME", (folder.path() / "data").string()}};
    const std::string roads =
        (fs::path(LK_SOURCE_DIR) / "tests/editor/data/two-roads.replay").string();
    auto edit = runLumenkite({"edit", demo.string(), "--level", "2", "--input", roads, "--frames",
                              "45", "--fixed-dt", "0.0166"},
                             env);
    ASSERT_EQ(edit.status, 0) << edit.out << edit.err;
    ASSERT_TRUE(fs::exists(demo / "Assets/AssetBundle/LevelData/200/2.json")) << edit.out;

    // On the 1280x720 desktop: the first tower ends the tutorial, then the pause button (top
    // right), the pause view's Levels button, and the menu's second tile.
    const fs::path replay = folder.path() / "menu.replay";
    ASSERT_TRUE(lk::fs::writeFileAtomic(replay, "180 click 398 247\n"
                                                "200 click 1238 688\n"
                                                "215 click 640 230\n"
                                                "230 click 701 415\n"));
    auto run = runLumenkite({"run", demo.string(), "--frames", "260", "--fixed-dt", "0.0166",
                             "--input", replay.string()},
                            env);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string log = run.out + run.err;
    EXPECT_NE(log.find("level 1 loaded"), std::string::npos) << log;
    EXPECT_NE(log.find("view: PauseView"), std::string::npos) << log;
    EXPECT_NE(log.find("level menu: 2 level(s): 1, 2"), std::string::npos) << log;
    EXPECT_NE(log.find("level menu: playing level 2"), std::string::npos) << log;
    EXPECT_NE(log.find("level 2 loaded: 2 roads, 0 turns"), std::string::npos) << log;
    EXPECT_NE(log.find("game resumed"), std::string::npos) << "the new level runs" << log;
}

} // namespace
} // namespace lumenkite
