#pragma once
// Writing a zip archive into memory (libzip), for tools and tests that make asset bundles.

#include "engine/text/Result.h"

#include <string>
#include <vector>

namespace lk {

enum class ZipCompression { Store, Deflate, Xz };

struct ZipEntry {
    std::string name; // stored as given (UTF-8), so tests can also write names a reader refuses
    std::string bytes;
    ZipCompression compression = ZipCompression::Deflate;
};

// The archive's bytes. An error when libzip refuses an entry (a repeated name, a compression
// method this libzip lacks).
Result<std::string> writeZipArchive(const std::vector<ZipEntry>& entries);

// Whether this libzip can write (and read) entries compressed with `compression`.
bool zipCompressionSupported(ZipCompression compression);

} // namespace lk
