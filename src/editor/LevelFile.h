#pragma once
// Where a level's file lives, and reading and saving it.
//
// Level n is stored, relative to the game's project folder, as
// "Assets/AssetBundle/LevelData/" + CommonTools::LevelFolder(n) + n + ".json": one line of
// compact JSON (Tools::Serialize), UTF-8 without a byte-order mark. Reading accepts a mark.
// A save replaces the file atomically (a temporary file renamed over it), so the old file stays
// whole when the record cannot be serialized or the write fails.

#include "core/JsonText.h"
#include "editor/LevelData.h"
#include "engine/prefs/Preferences.h"
#include "engine/text/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenkite {

class LevelFile {
public:
    LevelFile() = delete;

    static constexpr std::string_view LevelDataFolder = "Assets/AssetBundle/LevelData/";
    // The integer preference holding the number of the level saved last.
    static constexpr std::string_view LastEditLevelKey = "LastEditLevel";

    // "Assets/AssetBundle/LevelData/200/1.json" for level 1, relative to the project folder.
    static std::string RelativePath(int level);
    static std::filesystem::path PathIn(const std::filesystem::path& projectFolder, int level);

    // The record a new level starts as: the level number set, nothing else.
    static LevelData NewLevel(int level);

    // The level as read from its file, or no value when the level has no file yet. A file that
    // exists but cannot be read or parsed is an error naming the file and the reason (the
    // parser's message is also in the error log, as Tools::Deserialization writes it).
    static lk::Result<std::optional<LevelData>> Load(const std::filesystem::path& projectFolder,
                                                     int level);

    // Reads a level file's text: UTF-8 with or without a byte-order mark, then JSON (the rules
    // of core/JsonText.h). `notes`, when given, receives the members that were skipped.
    static lk::Result<LevelData> Parse(std::string_view text, json::ReadNotes* notes = nullptr);

    struct Reformatted {
        std::string text;
        // Paths of the members of the input that the level has no field for ("mSatrtSp",
        // "mSceneNodes[0].colour"): they are not in `text`.
        std::vector<std::string> droppedMembers;
    };

    // The text a save writes for the level that `text` holds (reading as Parse does): unknown
    // members dropped, whitespace removed, lists always arrays, numbers in their written form.
    // Text whose object has none of the level's members (a scene file, project.json, {}) is
    // refused: it is no level file, and its level would be empty.
    static lk::Result<Reformatted> Reformat(std::string_view text);

    // Writes `level` to the file its mLevelId names (creating folders as needed) and then sets
    // "LastEditLevel" to mLevelId when `preferences` is given. Nothing is written, and the
    // preference is left as it was, when the record cannot be serialized or the write fails.
    static lk::Result<void> Save(const std::filesystem::path& projectFolder, const LevelData& level,
                                 lk::prefs::Preferences* preferences = nullptr);

    // The level the editor opens at start: the last level saved, or 1 when that is below 2
    // (an absent preference reads as 0).
    static int LevelToOpen(const lk::prefs::Preferences& preferences);
};

} // namespace lumenkite
