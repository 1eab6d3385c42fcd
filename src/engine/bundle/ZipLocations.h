#pragma once
// Where each entry of an archive libzip has opened lies, read from the archive's central
// directory once, so that an entry can later be read with one positioned read and zlib
// (ZipEntryReader.h) instead of libzip's set-up for every entry it opens.
//
// libzip stays the judge of the archive: the directory read here must agree with libzip's on
// every entry's name, sizes, checksum and method, or no entry is read directly. An entry is
// read directly only when it is stored or deflated, not encrypted, and described by the plain
// (not zip64) fields; any other entry is left to libzip.

#include "engine/bundle/ArchiveBytes.h"

#include <cstdint>
#include <vector>

struct zip;

namespace lk {

struct ZipEntryLocation {
    std::uint64_t localHeader = 0; // where the entry's local header starts
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::uint32_t crc = 0;
    std::uint16_t method = 0; // 0 stored, 8 deflated
    bool direct = false;      // readable with readZipEntry
};

inline constexpr std::uint16_t kZipStored = 0;
inline constexpr std::uint16_t kZipDeflated = 8;

// One location per entry in libzip's index order; empty when the central directory does not
// match libzip's.
std::vector<ZipEntryLocation> locateZipEntries(const ArchiveBytes& bytes, zip* archive);

// Little-endian fields of zip records.
inline std::uint16_t zipField16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}
inline std::uint32_t zipField32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

} // namespace lk
