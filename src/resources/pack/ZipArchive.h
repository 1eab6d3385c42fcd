#pragma once
// Zip archives, in memory or written to a file, so that the same entries always give the same
// bytes: entries in the order given, one fixed timestamp (1980-01-01 00:00 local time, the earliest
// a zip entry can carry), fixed attributes (a regular file, rw-r--r--), no extra fields and no
// comment.

#include "engine/text/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumenkite::pack {

enum class ZipMethod {
    Store,       // no compression
    DeflateFast, // deflate, level 1
    DeflateBest, // deflate, level 9
    Xz,          // XZ (LZMA2), when this libzip can write it; otherwise DeflateBest
};

struct ZipEntry {
    std::string name;
    std::string bytes;
};

// An entry whose bytes are read from a file while the archive is written.
struct ZipFileEntry {
    std::string name;
    std::string bytes; // used when `file` is empty
    std::filesystem::path file;
};

// The archive's bytes; an error when libzip refuses an entry (a repeated name, for one).
lk::Result<std::string> writeZip(const std::vector<ZipEntry>& entries, ZipMethod method);

// Writes the archive to `archivePath` (replacing it), reading each file entry as it goes: memory
// stays the compressor's working set, whatever the size of the content. Same bytes as writeZip.
lk::Result<void> writeZipFile(const std::filesystem::path& archivePath,
                              const std::vector<ZipFileEntry>& entries, ZipMethod method);

// Every entry of an archive, in archive order (for checks and tests).
lk::Result<std::vector<ZipEntry>> readZip(const std::string& archive);

// True when this libzip can compress with XZ.
bool xzSupported();

} // namespace lumenkite::pack
