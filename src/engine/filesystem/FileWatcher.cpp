/*
 * Finds new and modified files under a folder by comparing two snapshots of modification times and
 * sizes. The constructor takes the first snapshot, and each call of changes() takes another,
 * compares it with the last and keeps it for the next call.
 */
#include "engine/filesystem/FileWatcher.h"

#include <system_error>

namespace lk::fs {

// scan() uses root_, so root_ must be declared before last_ in the class: members are initialised
// in that order, not in the order written here.
FileWatcher::FileWatcher(std::filesystem::path root) : root_(std::move(root)), last_(scan()) {}

std::map<std::string, FileWatcher::Stamp> FileWatcher::scan() const {
    std::map<std::string, Stamp> out;
    std::error_code ec;
    // Paths are made relative to the root's parent, so they begin with the root's own name: for
    // "assets/levels" a file is reported as "levels/a.txt".
    const std::filesystem::path base = root_.parent_path();
    auto options = std::filesystem::directory_options::skip_permission_denied;
    // An error ends the walk without an exception and keeps what was found so far; a missing root
    // gives an empty map. Links to folders are not entered.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, options, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) { // follows links
            continue;
        }
        Stamp stamp;
        stamp.time = std::filesystem::last_write_time(it->path(), fileError);
        stamp.size = std::filesystem::file_size(it->path(), fileError);
        if (fileError) {
            continue; // going away while we look: seen on the next look, if it comes back
        }
        out.emplace(it->path().lexically_relative(base).generic_string(), stamp);
    }
    return out;
}

// Paths come out sorted, as the map orders them. A deleted file is not reported, but it leaves the
// snapshot, so it counts as changed if it returns.
std::vector<std::string> FileWatcher::changes() {
    std::map<std::string, Stamp> now = scan();
    std::vector<std::string> changed;
    for (const auto& [path, stamp] : now) {
        auto before = last_.find(path);
        if (before == last_.end() || !(before->second == stamp)) {
            changed.push_back(path);
        }
    }
    last_ = std::move(now);
    return changed;
}

} // namespace lk::fs
