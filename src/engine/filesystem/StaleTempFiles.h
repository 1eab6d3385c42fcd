#pragma once
// Temporary files that writers killed half-way leave behind.

#include <cstddef>
#include <filesystem>

namespace lk::fs {

// Removes the temporary files that writeFileAtomic leaves in `folder` when its writer is
// killed (".<name>.<pid>-<n>.tmp" of a process that no longer runs); files of live writers
// and other files are left alone. Returns how many were removed. Called at start-up by
// whoever owns a folder (preferences, the analytics queue, level and bundle folders).
std::size_t removeStaleTempFiles(const std::filesystem::path& folder);

} // namespace lk::fs
