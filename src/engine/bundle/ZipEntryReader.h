#pragma once
// Reading one entry straight from an archive's bytes, at a location found once when the archive
// was opened (ZipLocations.h): its local header is checked against the directory's name, its
// data copied (stored) or inflated with zlib (deflated), and the result must have exactly the
// directory's size and CRC-32. Thread-safe; one positioned read for a small entry.

#include "engine/bundle/ArchiveBytes.h"
#include "engine/bundle/ZipLocations.h"
#include "engine/text/Result.h"

#include <string>
#include <string_view>

namespace lk {

Result<std::string> readZipEntry(const ArchiveBytes& bytes, const ZipEntryLocation& entry,
                                 std::string_view name);

} // namespace lk
