#pragma once
// Whole-file reading and atomic whole-file replacement.
//
// writeFileAtomic is how every replacement of a user's file is done (level files, version
// records, downloaded bundles, preferences): the bytes go to a temporary file in the target's
// folder, are flushed to disk (fsync), and the temporary file is renamed over the target. On any
// failure the old file is untouched and the temporary file is removed; a crash at any point
// leaves either the old or the new content, never a truncated file. Missing parent folders are
// created. An existing target keeps its permission bits; a new one gets 0666 minus the umask.
//
// Both are safe to call from worker threads. Error messages name the path and the reason.

#include "engine/text/Result.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace lk::fs {

Result<std::string> readFile(const std::filesystem::path& path);

// The MD5 of a file's bytes as 32 lower-case hex digits, read in pieces (any size of file).
Result<std::string> md5HexOfFile(const std::filesystem::path& path);

// Flush::Later renames without waiting for the disk: the replacement is whole after a crash of
// the process, but not after a power loss until the caller flushes the folder (a staging folder
// that FolderSwitch::markReady flushes before it is used).
enum class Flush { Now, Later };

Result<void> writeFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                             Flush flush = Flush::Now);
Result<void> writeFileAtomic(const std::filesystem::path& path, std::span<const std::byte> bytes);

} // namespace lk::fs
