/*
 * Gives random access to an archive's bytes, whether they lie in an open file or in a string in
 * memory. A negative fd_ marks the memory case, and both reading methods branch on it. Reads past
 * the end are cut short without an error, so callers must compare the returned length with the one
 * they asked for.
 */
#include "engine/bundle/ArchiveBytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lk {

Result<std::unique_ptr<ArchiveBytes>> ArchiveBytes::openFile(const std::filesystem::path& file) {
    // Owned from the start, so the destructor closes the descriptor on the error returns after a
    // successful open.
    std::unique_ptr<ArchiveBytes> bytes(new ArchiveBytes());
    bytes->fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (bytes->fd_ < 0) {
        return makeError(fmt::format("cannot open it ({})", std::strerror(errno)));
    }
    struct stat info {};
    if (::fstat(bytes->fd_, &info) != 0) {
        return makeError(fmt::format("cannot read it ({})", std::strerror(errno)));
    }
    if (!S_ISREG(info.st_mode)) {
        return makeError("not a regular file");
    }
    bytes->size_ = static_cast<std::uint64_t>(info.st_size);
    return bytes;
}

std::unique_ptr<ArchiveBytes> ArchiveBytes::inMemory(std::string memory) {
    std::unique_ptr<ArchiveBytes> bytes(new ArchiveBytes());
    bytes->memory_ = std::move(memory);
    bytes->size_ = bytes->memory_.size();
    return bytes;
}

ArchiveBytes::~ArchiveBytes() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

Result<std::size_t> ArchiveBytes::readAt(std::uint64_t offset, char* out,
                                         std::size_t length) const {
    if (fd_ < 0) {
        if (offset >= size_) {
            return std::size_t{0};
        }
        // With 100 bytes, offset 90 and length 20 this copies 10. The test above keeps size_ -
        // offset from wrapping around.
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(length, size_ - offset));
        std::memcpy(out, memory_.data() + offset, n);
        return n;
    }
    std::size_t done = 0;
    while (done < length) {
        // pread may return fewer bytes than asked, hence the loop. It takes its own offset and
        // leaves the file position alone, so reads do not depend on each other's order.
        ssize_t n = ::pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return makeError(fmt::format("cannot read the archive ({})", std::strerror(errno)));
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// In memory the view points straight into memory_ and `scratch` is untouched. For a file it points
// into `scratch`, so it lasts only until that string is changed or destroyed.
Result<std::string_view> ArchiveBytes::view(std::uint64_t offset, std::size_t length,
                                            std::string& scratch) const {
    if (fd_ < 0) {
        if (offset >= size_) {
            return std::string_view();
        }
        return std::string_view(memory_).substr(static_cast<std::size_t>(offset), length);
    }
    scratch.resize(length);
    Result<std::size_t> n = readAt(offset, scratch.data(), length);
    if (!n) {
        return makeError(n.error());
    }
    return std::string_view(scratch.data(), *n);
}

} // namespace lk
