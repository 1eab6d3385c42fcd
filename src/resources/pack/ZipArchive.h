#pragma once
// Zip archives in memory, written so that the same entries always give the same bytes: entries
// in the order given, one fixed timestamp (1980-01-01 00:00 local time, the earliest a zip entry
// can carry), fixed attributes (a regular file, rw-r--r--), no extra fields and no comment.

#include "engine/text/Result.h"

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

// The archive's bytes; an error when libzip refuses an entry (a repeated name, for one).
lk::Result<std::string> writeZip(const std::vector<ZipEntry>& entries, ZipMethod method);

// Every entry of an archive, in archive order (for checks and tests).
lk::Result<std::vector<ZipEntry>> readZip(const std::string& archive);

// True when this libzip can compress with XZ.
bool xzSupported();

} // namespace lumenkite::pack
