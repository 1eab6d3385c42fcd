#pragma once
// Player preferences: typed key/value pairs (int, float, string) kept in one JSON file in the
// per-user data folder, replaced atomically on save.
//
// - Types are kept: a key set with setInt and read with getFloat (or getString) returns the
//   caller's default, and setting a key with another type replaces it.
// - save() writes only when something changed since the last successful save; the frame loop
//   calls saveIfDirty() at every frame end, which costs nothing when nothing changed and logs a
//   failed save once (it is retried after the next change or an explicit save()).
// - A file that cannot be read as preferences (bad JSON, not an object, a value of another type)
//   is reported as a warning naming the file; the preferences start empty and the file is left
//   as it is until something is stored. Before it is replaced, it is copied beside itself as
//   "<name>.corrupt" (or "<name>.corrupt-2", … if that exists), so nothing is silently lost.
// - Non-finite floats (NaN, infinities) cannot be stored in JSON; setFloat refuses them with a
//   warning.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/text/Result.h"

namespace lk::prefs {

class Preferences {
public:
    static constexpr std::string_view DefaultFileName = "prefs.json";

    // Loads <folder>/<fileName> if it exists; the folder is created on the first save.
    explicit Preferences(std::filesystem::path folder,
                         std::string_view fileName = DefaultFileName);

    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    bool dirty() const { return revision_ != savedRevision_; }
    Result<void> save();
    void saveIfDirty();

    const std::filesystem::path& filePath() const { return path_; }

private:
    using Value = std::variant<int, float, std::string>;

    void load();
    void store(std::string_view key, Value value);
    std::string serialize() const;
    Result<void> keepCorruptCopy();

    std::filesystem::path path_;
    std::map<std::string, Value, std::less<>> values_;
    std::uint64_t revision_ = 0;
    std::uint64_t savedRevision_ = 0;
    std::uint64_t failedRevision_ = 0; // revision whose save failed and was logged
    bool corruptFileOnDisk_ = false;
};

} // namespace lk::prefs
