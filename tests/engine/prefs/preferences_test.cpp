/*
 * Exercises the preference store against a real folder on disk: typed values in memory, the
 * prefs.json they are saved to, and what happens when that file is damaged or cannot be written. A
 * Preferences object reads the file when constructed and writes it on save() or saveIfDirty(), so
 * a restart is played by building a second object on the same folder. Log captures are opened
 * before the object whose messages they check, because loading itself may warn.
 */
#include "engine/prefs/Preferences.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"

namespace lk::prefs {
namespace {

namespace stdfs = std::filesystem;

class PreferencesTest : public testing::Test {
protected:
    void SetUp() override {
        // Only the path is made here, not the folder, so tests can see whether Preferences creates
        // it. Process id and random number keep parallel runs apart.
        folder = stdfs::temp_directory_path() /
                 ("lk-prefs-" + std::to_string(::getpid()) + "-" +
                  std::to_string(std::random_device{}())) /
                 "user";
    }
    void TearDown() override {
        // The error_code overload does not throw when the folder was never created or cannot be
        // removed.
        std::error_code ec;
        stdfs::remove_all(folder.parent_path(), ec);
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : stdfs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before being compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    stdfs::path folder;
};

TEST_F(PreferencesTest, DefaultsAndTypes) {
    Preferences prefs(folder);
    EXPECT_EQ(prefs.getInt("missing"), 0);
    EXPECT_EQ(prefs.getInt("missing", 7), 7);
    EXPECT_EQ(prefs.getString("missing", "none"), "none");
    prefs.setInt("level", 12);
    prefs.setFloat("volume", 0.75f);
    prefs.setString("name", "玩家一");
    EXPECT_EQ(prefs.getInt("level"), 12);
    EXPECT_EQ(prefs.getFloat("volume"), 0.75f);
    EXPECT_EQ(prefs.getString("name"), "玩家一");
    // Another type's getter gives the default.
    EXPECT_EQ(prefs.getFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(prefs.getString("level", "x"), "x");
    EXPECT_EQ(prefs.getInt("volume", 3), 3);
    // Setting another type replaces the key.
    prefs.setString("level", "twelve");
    // The integer 12 went away when the string was stored; a key holds one value of one type.
    EXPECT_EQ(prefs.getInt("level", -1), -1);
    EXPECT_EQ(prefs.getString("level"), "twelve");
    EXPECT_TRUE(prefs.hasKey("name"));
    prefs.deleteKey("name");
    EXPECT_FALSE(prefs.hasKey("name"));
    prefs.deleteAll();
    EXPECT_FALSE(prefs.hasKey("volume"));
}

// The inner scope ends the first object before the second reads the file, so values can only
// arrive through the disk.
TEST_F(PreferencesTest, SurvivesARestart) {
    {
        Preferences prefs(folder);
        prefs.setInt("coins", -250);
        prefs.setFloat("sensitivity", 0.1f);
        prefs.setString("lang", "ChineseSimplified");
        ASSERT_TRUE(prefs.save());
    }
    Preferences reloaded(folder);
    EXPECT_EQ(reloaded.getInt("coins"), -250);
    EXPECT_EQ(reloaded.getFloat("sensitivity"), 0.1f);
    EXPECT_EQ(reloaded.getString("lang"), "ChineseSimplified");
    EXPECT_EQ(reloaded.getInt("sensitivity", 9), 9); // still a float after the round trip
    EXPECT_FALSE(reloaded.dirty());
    const std::string text = fs::readFile(folder / "prefs.json").value();
    // 0.1f must be written in short form. Widened to double it would print as 0.10000000149...,
    // which the search for "0.100000" also catches, and it must still read back as exactly 0.1f.
    EXPECT_NE(text.find("0.1"), std::string::npos) << text;
    EXPECT_EQ(text.find("0.100000"), std::string::npos) << text;
}

TEST_F(PreferencesTest, WritesOnlyWhenChangedAndLeavesNoTemporaryFile) {
    Preferences prefs(folder);
    EXPECT_FALSE(prefs.dirty());
    prefs.saveIfDirty();
    EXPECT_FALSE(stdfs::exists(folder)); // nothing to write yet
    prefs.setInt("a", 1);
    EXPECT_TRUE(prefs.dirty());
    prefs.saveIfDirty();
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(files(), std::vector<std::string>{"prefs.json"});
    // With the file gone, a needless write would show up as the file coming back.
    stdfs::remove(folder / "prefs.json");
    prefs.setInt("a", 1); // same value: no change
    prefs.saveIfDirty();
    EXPECT_FALSE(stdfs::exists(folder / "prefs.json"));
}

TEST_F(PreferencesTest, FailedSaveIsLoggedOnceAndRetriedAfterAChange) {
    // A folder that is not empty stands where the file should go, so saving cannot replace it,
    // whatever the user's rights.
    stdfs::create_directories(folder / "prefs.json" / "blocker"); // the file name is a folder
    log::Capture capture;
    Preferences prefs(folder);
    // Drops whatever loading logged about the blocked path, so that the count below covers saving
    // alone.
    capture.clear();
    prefs.setInt("a", 1);
    // Stands for a game calling this each frame: the first failure is logged, and the other four
    // calls must not repeat it.
    for (int frame = 0; frame < 5; ++frame)
        prefs.saveIfDirty();
    EXPECT_EQ(capture.count(log::Level::Error), 1u) << capture.dump();
    EXPECT_TRUE(prefs.dirty());
    stdfs::remove_all(folder / "prefs.json");
    // The value has to differ from 1, since storing an equal value is no change and would not
    // bring about another attempt.
    prefs.setInt("a", 2);
    prefs.saveIfDirty();
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(Preferences(folder).getInt("a"), 2);
}

TEST_F(PreferencesTest, CorruptFileIsKeptUntilSomethingIsStored) {
    stdfs::create_directories(folder);
    const std::string garbage = "{\"coins\": 12, oops";
    ASSERT_TRUE(fs::writeFileAtomic(folder / "prefs.json", garbage));

    log::Capture capture;
    Preferences prefs(folder);
    EXPECT_TRUE(capture.contains(log::Level::Warning, (folder / "prefs.json").string()))
        << capture.dump();
    EXPECT_FALSE(prefs.hasKey("coins"));
    // Loading a damaged file does not make the store dirty, so nothing is written and the user's
    // text stays where it was.
    prefs.saveIfDirty();
    EXPECT_EQ(fs::readFile(folder / "prefs.json").value(), garbage);

    prefs.setInt("coins", 5);
    ASSERT_TRUE(prefs.save());
    // The first real save moves the damaged text to prefs.json.corrupt before the new file takes
    // its name.
    EXPECT_EQ(files(), (std::vector<std::string>{"prefs.json", "prefs.json.corrupt"}));
    EXPECT_EQ(fs::readFile(folder / "prefs.json.corrupt").value(), garbage);
    EXPECT_EQ(Preferences(folder).getInt("coins"), 5);
}

TEST_F(PreferencesTest, EarlierCorruptCopiesAreNotOverwritten) {
    stdfs::create_directories(folder);
    ASSERT_TRUE(fs::writeFileAtomic(folder / "prefs.json.corrupt", "first"));
    ASSERT_TRUE(fs::writeFileAtomic(folder / "prefs.json", "[1, 2]")); // JSON, but not an object
    log::Capture capture;
    Preferences prefs(folder);
    EXPECT_TRUE(capture.contains(log::Level::Warning, "not a JSON object")) << capture.dump();
    prefs.deleteAll();
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(fs::readFile(folder / "prefs.json.corrupt").value(), "first");
    // The plain .corrupt name is taken, so the next copy gets the suffix -2 and both texts
    // survive.
    EXPECT_EQ(fs::readFile(folder / "prefs.json.corrupt-2").value(), "[1, 2]");
}

TEST_F(PreferencesTest, UnsupportedValuesMakeTheFileCorrupt) {
    // These are all valid JSON, but a value must be a number or a string, and 3000000000 is above
    // the 32-bit integer limit of 2147483647. One such value is enough to have the file treated as
    // damaged.
    for (const char* text : {R"({"a": true})", R"({"a": [1]})", R"({"a": 3000000000})",
                             R"({"a": null})"}) {
        stdfs::create_directories(folder);
        ASSERT_TRUE(fs::writeFileAtomic(folder / "prefs.json", text));
        log::Capture capture;
        Preferences prefs(folder);
        EXPECT_EQ(capture.count(log::Level::Warning), 1u) << text;
        EXPECT_FALSE(prefs.hasKey("a")) << text;
        // Gives the next text an empty start, without a .corrupt copy or an old prefs.json.
        stdfs::remove_all(folder);
    }
}

TEST_F(PreferencesTest, NonFiniteFloatsAreRefused) {
    log::Capture capture;
    Preferences prefs(folder);
    // JSON has no way to write infinity, so the value is turned away when set, with a warning, and
    // the key is not created.
    prefs.setFloat("x", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(prefs.hasKey("x"));
    EXPECT_EQ(capture.count(log::Level::Warning), 1u);
}

} // namespace
} // namespace lk::prefs
