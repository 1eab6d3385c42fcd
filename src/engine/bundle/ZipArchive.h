#pragma once
// Reading a zip archive, from a file or from memory. libzip opens and checks the archive; a
// stored or deflated entry is then read straight from the archive's bytes with zlib
// (ZipEntryReader.h), any other through libzip. Entry reads may come from any thread; those
// through libzip are serialised on the archive.

#include "engine/bundle/ArchiveBytes.h"
#include "engine/bundle/PathKeys.h"
#include "engine/bundle/ZipLocations.h"
#include "engine/text/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace lk {

class ZipArchive {
public:
    // Opens and checks the archive's directory. An error (with the reason) when the file is
    // missing or unreadable, or the bytes are not a consistent zip archive.
    static Result<std::unique_ptr<ZipArchive>> openFile(const std::filesystem::path& file);
    static Result<std::unique_ptr<ZipArchive>> openMemory(std::string bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Entry names in archive order, as stored (directories end with '/').
    const std::vector<std::string>& entryNames() const { return names_; }

    // The whole uncompressed content of the entry `name`. An error for a missing entry, one
    // larger than `maxBytes`, or content that does not decompress to its stated size and
    // checksum.
    Result<std::string> read(std::string_view name, std::uint64_t maxBytes) const;

private:
    ZipArchive() = default;
    static Result<std::unique_ptr<ZipArchive>> open(std::unique_ptr<ArchiveBytes> bytes);
    Result<void> listEntries();
    Result<std::string> readThroughLibzip(std::uint64_t index, std::uint64_t maxBytes) const;

    std::unique_ptr<ArchiveBytes> bytes_;
    zip* zip_ = nullptr;
    std::vector<std::string> names_;
    std::vector<ZipEntryLocation> locations_; // empty: every entry is read through libzip
    PathMap<std::uint64_t> index_;            // the first entry of each name
    mutable std::mutex mutex_;
};

} // namespace lk
