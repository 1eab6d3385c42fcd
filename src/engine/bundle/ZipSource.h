#pragma once
// The libzip source that reads an archive's bytes: libzip's own buffer source for memory, and
// for a file a source that reads at offsets through ArchiveBytes (no FILE buffer, no lseek per
// seek). `bytes` must outlive the source.

#include "engine/bundle/ArchiveBytes.h"

#include <zip.h>

namespace lk {

zip_source_t* makeZipSource(const ArchiveBytes& bytes, zip_error_t* error);

} // namespace lk
