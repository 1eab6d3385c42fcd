#pragma once
// The bytes of an archive: a file kept open and read at offsets (pread, no shared file
// position), or a buffer in memory. Reads may come from any thread at once.

#include "engine/text/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace lk {

class ArchiveBytes {
public:
    // Opens a regular file for reading; an error (with the reason) when it cannot be.
    static Result<std::unique_ptr<ArchiveBytes>> openFile(const std::filesystem::path& file);
    static std::unique_ptr<ArchiveBytes> inMemory(std::string bytes);
    ~ArchiveBytes();
    ArchiveBytes(const ArchiveBytes&) = delete;
    ArchiveBytes& operator=(const ArchiveBytes&) = delete;

    // The size when opened.
    std::uint64_t size() const { return size_; }
    bool fromFile() const { return fd_ >= 0; }
    // The whole buffer of an archive in memory; empty for a file.
    std::string_view memory() const { return memory_; }

    // Copies up to `length` bytes at `offset` into `out`: how many there were (fewer only at the
    // end), or an error when the file cannot be read.
    Result<std::size_t> readAt(std::uint64_t offset, char* out, std::size_t length) const;
    // Up to `length` bytes at `offset`: in place from memory, through `scratch` from a file.
    Result<std::string_view> view(std::uint64_t offset, std::size_t length,
                                  std::string& scratch) const;

private:
    ArchiveBytes() = default;

    int fd_ = -1;
    std::string memory_;
    std::uint64_t size_ = 0;
};

} // namespace lk
