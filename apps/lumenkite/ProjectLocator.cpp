/*
 * Finds the project folder by climbing from a start folder to the root, one parent at a time.
 */
#include "ProjectLocator.h"

#include <system_error>

namespace lumenkite {

std::optional<std::filesystem::path> findEnclosingProject(const std::filesystem::path& start) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(start, ec);
    if (ec) {
        return std::nullopt;
    }
    // Resolves ".." in the text first, because parent_path() below only cuts off the last name:
    // from "/a/b/../c" the climb must visit "/a/c", then "/a".
    folder = folder.lexically_normal();
    while (true) {
        if (std::filesystem::is_regular_file(folder / "ProjectSettings" / "project.json", ec)) {
            return folder;
        }
        std::filesystem::path parent = folder.parent_path();
        // The root is its own parent, which ends the loop.
        if (parent == folder || parent.empty()) {
            return std::nullopt;
        }
        folder = std::move(parent);
    }
}

std::string locateProject(const std::string& given) {
    if (!given.empty()) {
        return given;
    }
    // An unreadable current folder is no error here; the demo project is used.
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    if (!ec) {
        if (std::optional<std::filesystem::path> project = findEnclosingProject(here)) {
            return project->string();
        }
    }
    return LK_DEMO_PROJECT;
}

} // namespace lumenkite
