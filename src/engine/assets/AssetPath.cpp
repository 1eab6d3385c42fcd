/*
 * Judges and trims asset paths purely as text, without consulting the file system. Faults of the
 * whole path are looked for first, then each part between slashes, and the first one found is
 * reported.
 */
#include "engine/assets/AssetPath.h"

namespace lk {

std::string unsafePathReason(std::string_view path) {
    if (path.empty()) {
        return "the path is empty";
    }
    if (path.find('\\') != std::string_view::npos) {
        return "the path contains a backslash";
    }
    if (path.find('\0') != std::string_view::npos) {
        return "the path contains a NUL character";
    }
    // A colon in second place counts as a drive letter, so "C:art" is refused as well as "C:/art".
    if (path.front() == '/' || (path.size() >= 2 && path[1] == ':')) {
        return "the path is absolute";
    }
    std::size_t start = 0;
    // Including the end position lets the part after a trailing slash be examined; the step past
    // it then ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            return "the path leads out of its folder ('..')";
        }
        if (part == ".") {
            return "the path contains a '.' part";
        }
        start = end + 1;
    }
    return {};
}

std::string withoutExtension(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    std::size_t fileStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::size_t dot = path.find_last_of('.');
    // The dot must lie inside the file name and not begin it: "v1.2/readme" and "ui/.hidden" come
    // back unchanged.
    if (dot == std::string_view::npos || dot <= fileStart) {
        return std::string(path);
    }
    return std::string(path.substr(0, dot));
}

} // namespace lk
