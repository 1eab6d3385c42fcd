// The level rules on one small level file per rule (tests/editor/data/checks): what each finds,
// with its place, and that a clean level and the edge of the map pass.

#include "editor/LevelFile.h"
#include "editor/LevelRules.h"
#include "engine/filesystem/FileIO.h"

#include <gtest/gtest.h>

namespace lumenkite {
namespace {

const std::filesystem::path kChecks = std::filesystem::path(LK_TEST_DATA_DIR) / "checks";

std::string problemsOf(const std::string& name) {
    auto text = lk::fs::readFile(kChecks / name);
    EXPECT_TRUE(text) << name;
    auto level = LevelFile::Parse(text ? *text : "");
    EXPECT_TRUE(level) << name << ": " << (level ? "" : level.error());
    if (!level) {
        return {};
    }
    std::vector<LevelProblem> problems = CheckLevelFileName(kChecks / name, *level);
    for (LevelProblem& p : CheckLevel(*level, StandardLevelRules())) {
        problems.push_back(std::move(p));
    }
    return DescribeProblems(problems);
}

TEST(LevelRules, EachRuleNamesThePlaceOfWhatItFinds) {
    struct Case {
        std::string file;
        std::string problems;
    };
    const std::vector<Case> cases = {
        // Two roads to one end node, a wave on road 2, an item on the map's very corner and
        // two beds one fine-grid step apart: nothing to say.
        {"clean.json", ""},
        {"start-sp.json", "warning: start SP (mStartSp): is -5; a level starts with 0 SP or more"},
        {"roads.json",
         "warning: road 2 (mRoad[1]) at (540, 300): ends at (300, 300), not at the end node at "
         "(100, 0)\n"
         "warning: road 3 (mRoad[2]) at (-540, 700): is a start node linked to nothing: it does "
         "not reach the end node at (100, 0)\n"
         "warning: road 4 (mRoad[3]): has no nodes, so it does not reach the end node"},
        {"no-end-node.json",
         "warning: road 1 (mRoad[0]) at (-100, 0): does not reach the end node: the level has "
         "none (no road has more than its start node)"},
        {"turns.json",
         "warning: turn 1 (mMonster[0]): has no waves\n"
         "warning: turn 2, wave 2 (mMonster[1].mWaveList[1]): uses road 2, but the level has "
         "only road 1\n"
         "warning: turn 2, wave 3 (mMonster[1].mWaveList[2]): uses road 0, but the level has "
         "only road 1"},
        // The plot on the corner is on the map; an item of a kind the editor does not know is
        // not looked at.
        {"items.json",
         "warning: upper decoration, item 1 (mSceneNodes[0]) at (594.5, 0): is outside the map "
         "(x -594 to 594, y -960 to 960)\n"
         "warning: tower bed 1, item 4 (mSceneNodes[3]) at (0, -961): is outside the map (x -594 "
         "to 594, y -960 to 960)"},
        // A plot under a bed is no duplicate; a bed less than a unit from another is.
        {"beds.json", "warning: tower bed 3, item 4 (mSceneNodes[3]) at (66.5, 95.6): stands on "
                      "the same spot as tower bed 1, item 2"},
        {"200/3.json",
         "warning: level number (mLevelId): is 2, but the file is named 3.json: the editor "
         "opens it as level 3 and saves it as Assets/AssetBundle/LevelData/200/2.json"},
        {"400/5.json",
         "warning: level number (mLevelId): is 5, which belongs in the folder 200/, not 400/: "
         "the editor and the game look for it at Assets/AssetBundle/LevelData/200/5.json"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(problemsOf(c.file), c.problems) << c.file;
    }
}

TEST(LevelRules, ALevelTheEditorStartsAndTheDemoLevelPass) {
    EXPECT_TRUE(CheckLevel(LevelFile::NewLevel(1), StandardLevelRules()).empty());
    auto demo = LevelFile::Load(std::filesystem::path(LK_SOURCE_DIR) / "content/demo", 1);
    ASSERT_TRUE(demo && demo->has_value());
    EXPECT_EQ(DescribeProblems(CheckLevel(**demo, StandardLevelRules())), "");
}

} // namespace
} // namespace lumenkite
