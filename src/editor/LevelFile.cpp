/*
 * Maps level numbers to files and moves level records between those files and memory. Load and
 * Reformat share Parse, so both accept the same text; Reformat works on text alone and touches no
 * file. Failures come back as error results, and a level without a file is a success that holds no
 * value. Save records the level number in the preferences only after the file is written.
 */
#include "editor/LevelFile.h"

#include "core/CommonTools.h"
#include "core/Tools.h"
#include "engine/filesystem/FileIO.h"
#include "engine/filesystem/StaleTempFiles.h"
#include "engine/log/Log.h"
#include "engine/text/Utf8.h"

#include <fmt/format.h>
#include <system_error>

namespace lumenkite {

// The folder part from CommonTools::LevelFolder brings its own closing slash: level 1 gives "200/"
// and then "1.json".
std::string LevelFile::RelativePath(int level) {
    return std::string(LevelDataFolder) + CommonTools::LevelFolder(level) + std::to_string(level) +
           ".json";
}

std::filesystem::path LevelFile::PathIn(const std::filesystem::path& projectFolder, int level) {
    return projectFolder / RelativePath(level);
}

LevelData LevelFile::NewLevel(int level) {
    LevelData data;
    data.mLevelId = level;
    return data;
}

lk::Result<LevelData> LevelFile::Parse(std::string_view text, json::ReadNotes* notes) {
    // Two layers to unwrap: the result fails on text that cannot be read, while the optional
    // inside is empty when the JSON is a bare null. Both become errors here, so callers get either
    // a level or a reason.
    lk::Result<std::optional<LevelData>> parsed =
        Tools::DeserializationResult<LevelData>(lk::text::stripUtf8Bom(text), notes);
    if (!parsed) {
        return lk::makeError(parsed.error());
    }
    if (!*parsed) {
        return lk::makeError("the level file holds null instead of a level");
    }
    return std::move(**parsed);
}

lk::Result<LevelFile::Reformatted> LevelFile::Reformat(std::string_view text) {
    json::ReadNotes notes;
    lk::Result<LevelData> data = Parse(text, &notes);
    if (!data) {
        return lk::makeError(data.error());
    }
    // An object with none of the members still parses, giving a level of default values, so
    // success alone does not prove that the text was a level. One matching top-level member is
    // enough to pass.
    if (notes.matchedTopLevelMembers == 0) {
        std::string members;
        // The names come from the record's description, so the message follows when LevelData
        // gains or loses a field.
        for (const lk::FieldDesc& field : lk::recordOf<LevelData>().fields) {
            members += (members.empty() ? "" : ", ") + field.name;
        }
        return lk::makeError(
            fmt::format("not a level file: it has none of the level's members ({})", members));
    }
    lk::Result<std::string> written = json::toJson(*data);
    if (!written) {
        return lk::makeError(written.error());
    }
    return Reformatted{std::move(*written), std::move(notes.droppedMembers)};
}

lk::Result<std::optional<LevelData>> LevelFile::Load(const std::filesystem::path& projectFolder,
                                                     int level) {
    const std::filesystem::path path = PathIn(projectFolder, level);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // No file is not an error: the caller can tell a level not made yet from one that failed
        // to read, and start it with NewLevel.
        return std::optional<LevelData>();
    }
    lk::Result<std::string> text = lk::fs::readFile(path);
    if (!text) {
        return lk::makeError(text.error());
    }
    lk::Result<LevelData> data = Parse(*text);
    if (!data) {
        lk::log::error(std::string(Tools::DeserializeErrorPrefix) + data.error());
        return lk::makeError(fmt::format("{}: {}", path.string(), data.error()));
    }
    return std::optional<LevelData>(std::move(*data));
}

lk::Result<void> LevelFile::Save(const std::filesystem::path& projectFolder, const LevelData& level,
                                 lk::prefs::Preferences* preferences) {
    // The record's own mLevelId picks the file, so changing that number before a save writes to
    // another file and leaves the earlier one as it was.
    const std::filesystem::path path = PathIn(projectFolder, level.mLevelId);
    // Serializing comes before any file work, so a record that cannot be written out leaves the
    // folder untouched.
    std::optional<std::string> text = Tools::Serialize(level);
    if (!text) {
        // Tools::Serialize has logged why.
        return lk::makeError(fmt::format("level {} could not be serialized; {} is unchanged",
                                         level.mLevelId, path.string()));
    }
    // The saver owns the level's folder: saves killed half-way leave temporary files there.
    lk::fs::removeStaleTempFiles(path.parent_path());
    lk::Result<void> written = lk::fs::writeFileAtomic(path, *text);
    if (!written) {
        return lk::makeError(
            fmt::format("level {} was not saved: {}", level.mLevelId, written.error()));
    }
    // Reached only after a successful write, so a failed save does not change which level opens at
    // the next start.
    if (preferences != nullptr) {
        preferences->setInt(LastEditLevelKey, level.mLevelId);
    }
    return {};
}

int LevelFile::LevelToOpen(const lk::prefs::Preferences& preferences) {
    const int last = preferences.getInt(LastEditLevelKey, 0);
    // Zero and negative values give 1, as does 1 itself; from 2 upwards the stored number is used,
    // whether or not its file still exists.
    return last < 2 ? 1 : last;
}

} // namespace lumenkite
