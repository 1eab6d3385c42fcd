#pragma once
// Rules for the relative paths that name assets ("Assets/Art/UI/ui.png") and archive entries.

#include <string>
#include <string_view>

namespace lk {

// Why `path` cannot name something inside a folder or archive, or empty when it can: it must be
// non-empty, relative (no leading '/', no drive letter), use '/' only (no backslash), and have
// no "." or ".." part — so it never reaches outside the folder it is read from.
std::string unsafePathReason(std::string_view path);
inline bool isSafeRelativePath(std::string_view path) {
    return unsafePathReason(path).empty();
}

// `path` without the extension of its file name ("ui/button.png" → "ui/button").
std::string withoutExtension(std::string_view path);

} // namespace lk
