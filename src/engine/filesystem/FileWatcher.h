#pragma once
// Notices files that changed below a folder, by comparing each file's modification time and size
// with the last look: portable, and cheap enough for a project's Assets folder twice a second.
// Files reached through symbolic links count with their target's time, so a link changes with the
// file it points to. Removed files are not reported.

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace lk::fs {

class FileWatcher {
public:
    // Watches the files below `root`; the first look is taken now.
    explicit FileWatcher(std::filesystem::path root);

    // The files that are new or changed since the last look, as paths relative to the root's
    // parent folder with forward slashes ("Assets/LuaScripts/MainLogic.lua" for the root
    // PROJECT/Assets), sorted.
    std::vector<std::string> changes();

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> scan() const;

    std::filesystem::path root_;
    std::map<std::string, Stamp> last_;
};

} // namespace lk::fs
