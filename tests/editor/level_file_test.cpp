// The level file: its exact JSON text, where it lives, reading and saving.

#include "common/FileSizeLimit.h"
#include "core/Tools.h"
#include "editor/LevelFile.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

namespace lumenkite {
namespace {

namespace stdfs = std::filesystem;

// A file that cannot be read gives an empty string and no failure of its own, so a wrong name
// shows up in the caller's comparison. The byte-for-byte test asserts that the text is not empty
// for this reason.
std::string fixture(const char* name) {
    return lk::fs::readFile(stdfs::path(LK_TEST_DATA_DIR) / name).valueOr(std::string());
}

// The record stored in data/level_7.json.
LevelData level7() {
    LevelData d;
    d.mLevelId = 7;
    d.mStartSp = 350;
    // The floats cover whole numbers, halves and 0.1f, which binary cannot hold exactly, so the
    // number format is tried on each kind. The second road has a single node, which the file
    // format must carry even though nothing can walk it.
    d.mRoad = {{{-594, 120.5f, 1, 0}, {0, 120.5f, 0, -1}, {0, -960, 0, 0}}, {{10.25f, 0.1f, 0, 0}}};
    MonsterTurn turn;
    turn.mAward = 100;
    // The second wave has no monster id at all, which is a different state from an empty id and
    // has to survive writing and reading.
    turn.mWaveList = {{1, 1, "slime_01", 10, 250, 1.5f, 0.8f, 5},
                      {2, 2, std::nullopt, 3, 1000, 0, 2, 20}};
    d.mMonster = {turn};
    // One path holds Chinese characters, so the comparison with the fixture also covers how text
    // outside ASCII is written.
    d.mSceneNodes = {
        {"Assets/Art/Theme/森林.png", SceneNodeType::Theme, 0, 0, 1188, 1920, false},
        {"Assets/Art/TowerBed/bed_lock.png", SceneNodeType::TowerBed, -200.5f, 300, 96, 64.5f,
         true},
    };
    return d;
}

// Compares the written form, which takes in nested lists without an equality operator for each
// type. A field that Serialize left out would go unnoticed here; the comparison with the fixture
// file covers that.
void expectSameLevel(const LevelData& a, const LevelData& b) {
    EXPECT_EQ(Tools::Serialize(a), Tools::Serialize(b));
}

TEST(LevelData, WholeFileByteForByte) {
    const std::string file = fixture("level_7.json");
    ASSERT_FALSE(file.empty());
    // Writing is checked against the file on its own, before reading. A round trip alone would
    // pass if writer and reader shared the same mistake.
    EXPECT_EQ(Tools::Serialize(level7()), file);

    const lk::Result<LevelData> parsed = LevelFile::Parse(file);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->mRoad.size(), 2u);
    // Compared exactly on purpose: the text read back must give the same float that was written,
    // not one close to it.
    EXPECT_EQ(parsed->mRoad[1][0].y, 0.1f);
    EXPECT_FALSE(parsed->mMonster[0].mWaveList[1].mMonsterId.has_value());
    EXPECT_EQ(parsed->mSceneNodes[1].mType, SceneNodeType::TowerBed);
    EXPECT_EQ(Tools::Serialize(*parsed), file);
}

TEST(LevelData, NewLevelWritesEmptyArraysNeverNull) {
    EXPECT_EQ(Tools::Serialize(LevelFile::NewLevel(3)),
              R"({"mLevelId":3,"mStartSp":0,"mRoad":[],"mMonster":[],"mSceneNodes":[]})");
}

TEST(LevelFile, FolderAndNameFollowTheLevelNumber) {
    struct Case {
        int level;
        const char* path;
    };
    // The folder is the next multiple of 200 above the level, (level / 200 + 1) * 200 in whole
    // numbers: 199 gives 0 + 1 and so 200, 200 gives 1 + 1 and so 400, 401 gives 600. A level that
    // is itself a multiple belongs to the next folder.
    const Case cases[] = {
        {1, "Assets/AssetBundle/LevelData/200/1.json"},
        {199, "Assets/AssetBundle/LevelData/200/199.json"},
        {200, "Assets/AssetBundle/LevelData/400/200.json"},
        {401, "Assets/AssetBundle/LevelData/600/401.json"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelFile::RelativePath(c.level), c.path);
        EXPECT_EQ(LevelFile::PathIn("/project", c.level), stdfs::path("/project") / c.path);
    }
}

TEST(LevelFile, ParseAcceptsHandEditedFiles) {
    // A byte-order mark, whitespace, names in another case, unknown members, missing and null
    // lists, and item kinds outside the enumeration.
    const std::string text =
        "\xEF\xBB\xBF{\r\n  \"MLEVELID\": 12, \"note\": {\"by\": [\"hand\"]},\n"
        "  \"mSceneNodes\": [ {\"mType\": 0}, {\"mType\": 7, \"ISLOCK\": true},"
        " {\"mtype\": 1, \"assetPath\": \"Assets/Art/Plot/a.png\"} ],\n"
        "  \"mRoad\": null\n}\n";
    const lk::Result<LevelData> parsed = LevelFile::Parse(text);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->mLevelId, 12);
    EXPECT_TRUE(parsed->mRoad.empty());
    EXPECT_TRUE(parsed->mMonster.empty());
    ASSERT_EQ(parsed->mSceneNodes.size(), 3u);
    // Kinds 0 and 7 have no enumerator to compare with, so they are checked as numbers. The third
    // item shows that None is stored as 1, not 0, so a kind of 0 must not be treated as None.
    EXPECT_EQ(static_cast<int>(parsed->mSceneNodes[0].mType), 0);
    EXPECT_EQ(static_cast<int>(parsed->mSceneNodes[1].mType), 7);
    EXPECT_TRUE(parsed->mSceneNodes[1].isLock);
    EXPECT_EQ(parsed->mSceneNodes[2].mType, SceneNodeType::None);
    // The unknown member is dropped; the odd kinds are kept as numbers.
    EXPECT_EQ(
        Tools::Serialize(*parsed),
        R"({"mLevelId":12,"mStartSp":0,"mRoad":[],"mMonster":[],"mSceneNodes":[)"
        R"({"assetPath":"","mType":0,"x":0.0,"y":0.0,"width":0.0,"hight":0.0,"isLock":false},)"
        R"({"assetPath":"","mType":7,"x":0.0,"y":0.0,"width":0.0,"hight":0.0,"isLock":true},)"
        R"({"assetPath":"Assets/Art/Plot/a.png","mType":1,"x":0.0,"y":0.0,"width":0.0,)"
        R"("hight":0.0,"isLock":false}]})");
}

TEST(LevelFile, ParseRejectsWhatIsNotALevel) {
    const char* texts[] = {
        "null",                                 // no record
        "[]",                                   // not an object
        R"({"mLevelId":null})",                 // null for a number
        R"({"mSceneNodes":[{"isLock":null}]})", // null for a boolean
        R"({"mSceneNodes":[null]})",            // an item cannot be none
        "\xEF\xBB\xBF",                         // only a mark
        "{\"mRoad\":[[{\"x\":1.0}]]",           // cut off
    };
    for (const char* text : texts) {
        // A new capture for each text, so the count speaks of that text alone. Load does log an
        // error for a broken file; Parse leaves reporting to its caller.
        lk::log::Capture capture;
        EXPECT_FALSE(LevelFile::Parse(text)) << text;
        EXPECT_EQ(capture.size(), 0u) << "Parse reports through its result only";
    }
}

TEST(LevelFile, ReformatGivesTheSavedFormOnce) {
    const std::string canonical = fixture("level_7.json");
    // Spread over lines with spaces, a mark and an extra member: the same level.
    std::string loose = "\xEF\xBB\xBF";
    // Adding space after each comma and opening brace keeps the JSON valid only because no string
    // in the fixture contains either character. A path with a comma would be changed by this loop.
    for (char c : canonical) {
        loose += c;
        if (c == ',' || c == '{') {
            loose += "\n  ";
        }
    }
    // Inserted before the last character, the closing brace, so the extra member lands at the top
    // level. This relies on the fixture ending in that brace with no newline after it.
    loose.insert(loose.size() - 1, ",\"editorVersion\": 2");
    const lk::Result<LevelFile::Reformatted> once = LevelFile::Reformat(loose);
    ASSERT_TRUE(once) << once.error();
    EXPECT_EQ(once->text, canonical);
    EXPECT_EQ(once->droppedMembers, std::vector<std::string>{"editorVersion"});
    // Feeding the result back in must change nothing and drop nothing, so reformatting a file that
    // is already in saved form is harmless.
    const lk::Result<LevelFile::Reformatted> twice = LevelFile::Reformat(once->text);
    ASSERT_TRUE(twice) << twice.error();
    EXPECT_EQ(twice->text, canonical);
    EXPECT_TRUE(twice->droppedMembers.empty());

    // A string where a number belongs is an error, not a 0: otherwise reformatting would replace
    // the level number without a word.
    const lk::Result<LevelFile::Reformatted> broken =
        LevelFile::Reformat(R"({"mLevelId":"seven"})");
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().find("holds no number"), std::string::npos) << broken.error();
}

// A string field may hold null (it reads as the empty string, as the editor writes no path).
TEST(LevelFile, NullForAStringOrListReadsAsNone) {
    // mStartSp and mMonster are missing from the input and come out as 0 and an empty list, so the
    // result always has the five top-level members.
    const lk::Result<LevelFile::Reformatted> r = LevelFile::Reformat(
        R"({"mLevelId":3,"mRoad":null,"mSceneNodes":[{"assetPath":null,"mType":3}]})");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(
        r->text,
        R"({"mLevelId":3,"mStartSp":0,"mRoad":[],"mMonster":[],"mSceneNodes":[)"
        R"({"assetPath":"","mType":3,"x":0.0,"y":0.0,"width":0.0,"hight":0.0,"isLock":false}]})");
}

// Text with none of the level's members is no level file: reformatting it would write an
// empty level over it.
TEST(LevelFile, ReformatRefusesTextWithoutLevelMembers) {
    // The last text also has mlevelid2 at the top: names are matched whole apart from case, so one
    // that merely begins like a level member does not count.
    const char* texts[] = {
        "{}",
        R"({"objects":[{"id":1,"name":"Main Camera","components":[]}]})",       // a scene file
        R"({"name":"demo","scenes":["Splash","Start"],"loader":"Rescources"})", // project.json
        R"({"mlevelid2":1,"x":{"mLevelId":4}})", // a level member below the top is not enough
    };
    for (const char* text : texts) {
        const lk::Result<LevelFile::Reformatted> r = LevelFile::Reformat(text);
        ASSERT_FALSE(r) << text;
        EXPECT_NE(r.error().find("not a level file"), std::string::npos) << r.error();
        EXPECT_NE(r.error().find("mLevelId, mStartSp, mRoad, mMonster, mSceneNodes"),
                  std::string::npos)
            << r.error();
    }
    // One member is enough, matched ignoring case as reading does.
    EXPECT_TRUE(LevelFile::Reformat(R"({"mstartsp":4})"));
}

TEST(LevelFile, ReformatNamesEveryDroppedMemberWithItsPath) {
    // The misspelled mSatrtSp is dropped along with its 40, and mStartSp keeps its default. Naming
    // the dropped members is what lets the author of the file notice such a loss.
    const lk::Result<LevelFile::Reformatted> r = LevelFile::Reformat(
        R"({"mLevelId":2,"mSatrtSp":40,"mRoad":[[{"x":1,"z":2}],[{"y":1},{"dricz":1}]],)"
        R"("mMonster":[{"mWaveList":[{"mIndex":1,"speed":2}]}],)"
        R"("mSceneNodes":[{"assetPath":"a","colour":{"r":1}}],"notes":[1,2]})");
    ASSERT_TRUE(r) << r.error();
    // Paths come in the order of the text and count from 0, so mRoad[1][1].dricz is in the second
    // node of the second road. A dropped object or list is named once: colour appears without the
    // r inside it.
    const std::vector<std::string> expected = {
        "mSatrtSp",
        "mRoad[0][0].z",
        "mRoad[1][1].dricz",
        "mMonster[0].mWaveList[0].speed",
        "mSceneNodes[0].colour",
        "notes",
    };
    EXPECT_EQ(r->droppedMembers, expected);
}

class LevelFileOnDisk : public testing::Test {
protected:
    // The process id and a random number go into the folder name, so test processes running side
    // by side do not write into each other's project.
    void SetUp() override {
        project = stdfs::temp_directory_path() / ("lk-level-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(std::random_device{}()));
        stdfs::create_directories(project);
    }
    // The error_code form of remove_all does not throw, so a folder that cannot be removed does
    // not turn a passed test into a failed one.
    void TearDown() override {
        std::error_code ec;
        stdfs::remove_all(project, ec);
    }
    // A file that cannot be read gives the text (none), so a comparison that fails shows plainly
    // that there was no file.
    std::string contentOf(int level) const {
        return lk::fs::readFile(LevelFile::PathIn(project, level)).valueOr(std::string("(none)"));
    }
    stdfs::path project;
};

TEST_F(LevelFileOnDisk, SaveWritesTheFileThenTheLastEditLevel) {
    lk::prefs::Preferences prefs(project / "prefs");
    // The preferences are passed as a pointer and may be left out, as the shell tests do when they
    // only need a level on disk. With them, the level's number is stored once the file is written.
    ASSERT_TRUE(LevelFile::Save(project, level7(), &prefs));
    EXPECT_EQ(contentOf(7), fixture("level_7.json"));
    EXPECT_EQ(prefs.getInt("LastEditLevel"), 7);
    EXPECT_EQ(LevelFile::LevelToOpen(prefs), 7);

    lk::Result<std::optional<LevelData>> loaded = LevelFile::Load(project, 7);
    ASSERT_TRUE(loaded) << loaded.error();
    ASSERT_TRUE(loaded->has_value());
    expectSameLevel(**loaded, level7());
}

TEST_F(LevelFileOnDisk, ARecordIsSavedUnderItsStoredNumber) {
    // The file of level 5 says it is level 250: it is saved back as level 250.
    LevelData stored = LevelFile::NewLevel(250);
    const stdfs::path misplaced = LevelFile::PathIn(project, 5);
    // Written directly, not through Save, which would choose the path from the number in the
    // record and so could not put level 250 in the place of level 5.
    ASSERT_TRUE(lk::fs::writeFileAtomic(misplaced, *Tools::Serialize(stored)));
    lk::Result<std::optional<LevelData>> loaded = LevelFile::Load(project, 5);
    ASSERT_TRUE(loaded && loaded->has_value());
    lk::prefs::Preferences prefs(project / "prefs");
    ASSERT_TRUE(LevelFile::Save(project, **loaded, &prefs));
    // Load did not correct the number to match the path, so Save goes by 250: 250 / 200 + 1 = 2,
    // which makes the folder 400.
    EXPECT_TRUE(stdfs::exists(project / "Assets/AssetBundle/LevelData/400/250.json"));
    EXPECT_EQ(prefs.getInt("LastEditLevel"), 250);
}

TEST_F(LevelFileOnDisk, LoadTellsMissingFromUnreadable) {
    // A missing file is a success without a value, which lets the editor start a new level. A file
    // that is there but does not parse is a failure, so it is not mistaken for a free number.
    lk::Result<std::optional<LevelData>> missing = LevelFile::Load(project, 8);
    ASSERT_TRUE(missing) << missing.error();
    EXPECT_FALSE(missing->has_value());

    ASSERT_TRUE(lk::fs::writeFileAtomic(LevelFile::PathIn(project, 9), std::string_view("{oops")));
    lk::log::Capture capture;
    lk::Result<std::optional<LevelData>> broken = LevelFile::Load(project, 9);
    ASSERT_FALSE(broken);
    // The two reports complete each other: the returned error names the file, and the log says
    // what the parser expected at the point where it stopped.
    EXPECT_NE(broken.error().find("9.json"), std::string::npos) << broken.error();
    EXPECT_TRUE(capture.contains(lk::log::Level::Error, "数据反序列化错误 expected a member name"))
        << capture.dump();
}

TEST_F(LevelFileOnDisk, AnUnserializableRecordLeavesTheOldFile) {
    lk::prefs::Preferences prefs(project / "prefs");
    prefs.setInt("LastEditLevel", 3);
    const stdfs::path path = LevelFile::PathIn(project, 7);
    ASSERT_TRUE(lk::fs::writeFileAtomic(path, fixture("level_7.json")));

    LevelData bad = level7();
    // JSON has no way to write NaN, so serializing fails and the file on disk is not replaced. The
    // log names the field by its path, here the second node of the first road.
    bad.mRoad[0][1].x = std::numeric_limits<float>::quiet_NaN();
    lk::log::Capture capture;
    const lk::Result<void> saved = LevelFile::Save(project, bad, &prefs);
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().find("unchanged"), std::string::npos) << saved.error();
    EXPECT_TRUE(capture.contains(lk::log::Level::Error, "数据序列化错误 "));
    EXPECT_TRUE(capture.contains(lk::log::Level::Error, "mRoad[0][1].x")) << capture.dump();
    EXPECT_EQ(contentOf(7), fixture("level_7.json"));
    // The stored number stays 3 as well: it may change only when a save succeeds, or the next
    // start would open a level whose edits were lost.
    EXPECT_EQ(prefs.getInt("LastEditLevel"), 3);
}

TEST_F(LevelFileOnDisk, AFailedWriteLeavesTheOldFile) {
    lk::prefs::Preferences prefs(project / "prefs");
    const stdfs::path path = LevelFile::PathIn(project, 7);
    ASSERT_TRUE(lk::fs::writeFileAtomic(path, std::string_view("{\"mLevelId\":7}")));

    // A file-size limit below the new text makes the write itself fail, whoever runs the test.
    const lk::Result<void> result = [&] {
        // The limit lasts only as long as this lambda, so the rest of the test can write freely.
        // The old file has 14 bytes and fits under 64, while the text of level 7 is far longer and
        // cannot be written whole.
        lk::test::FileSizeLimit full(64);
        return LevelFile::Save(project, level7(), &prefs);
    }();

    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("not saved"), std::string::npos) << result.error();
    EXPECT_EQ(contentOf(7), "{\"mLevelId\":7}");
    EXPECT_FALSE(prefs.hasKey("LastEditLevel"));
    // An atomic write goes through a temporary file before the old one is replaced. A failure in
    // between must remove it, so 7.json has to be the folder's only entry.
    for (const auto& entry : stdfs::directory_iterator(path.parent_path())) {
        EXPECT_EQ(entry.path().filename(), "7.json") << "no temporary file is left behind";
    }
}

TEST_F(LevelFileOnDisk, LevelToOpenFromTheLastEditLevel) {
    lk::prefs::Preferences prefs(project / "prefs");
    EXPECT_EQ(LevelFile::LevelToOpen(prefs), 1) << "absent";
    // Pairs of stored and opened numbers around the lower limit: 0 and -3 give 1, while 1 and up
    // are returned unchanged. No upper limit is applied to 57, and no level file exists for any of
    // them here.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {-3, 1}, {2, 2}, {57, 57}};
    for (auto [stored, opened] : cases) {
        prefs.setInt("LastEditLevel", stored);
        EXPECT_EQ(LevelFile::LevelToOpen(prefs), opened) << stored;
    }
}

} // namespace
} // namespace lumenkite
