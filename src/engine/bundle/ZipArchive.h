#pragma once
// Reading a zip archive (libzip), from a file or from memory. Entry reads may come from any
// thread; they are serialised on the archive.

#include "engine/text/Result.h"

#include <cstdint>
#include <filesystem>
#include <map>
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
    Result<void> listEntries();

    std::string bytes_; // the archive itself when opened from memory
    zip* zip_ = nullptr;
    std::vector<std::string> names_;
    std::multimap<std::string, std::uint64_t, std::less<>> index_;
    mutable std::mutex mutex_;
};

} // namespace lk
