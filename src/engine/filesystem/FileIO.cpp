/*
 * Reads, hashes and replaces whole files with POSIX calls. readFile and md5HexOfFile loop over
 * read until it returns 0, one collecting the pieces and the other feeding them to the hasher.
 * writeFileAtomic writes a temporary file beside the target and renames it into place, with
 * TempFile closing and removing that file on the error paths. The order of write, flush, close,
 * rename and folder flush is what makes the replacement whole and durable, so it must be kept.
 */
#include "engine/filesystem/FileIO.h"

#include "engine/text/Md5.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lk::fs {

namespace {

namespace stdfs = std::filesystem;

// Takes the error number as an argument because close can overwrite errno; callers that close
// first save it beforehand.
Error failure(std::string_view what, const stdfs::path& path, int err) {
    return makeError(fmt::format("{} '{}': {}", what, path.string(), std::strerror(err)));
}

// Closes the descriptor and removes the temporary file unless released.
class TempFile {
public:
    TempFile(int fd, stdfs::path path) : fd_(fd), path_(std::move(path)) {}
    ~TempFile() {
        closeFd();
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    // A copy would close the same descriptor and remove the same file a second time.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    const stdfs::path& path() const { return path_; }
    // Returns close's result so that the writer can report it. The descriptor is forgotten even
    // when close fails, so the destructor does not close a number that another thread may have
    // been given since.
    int closeFd() {
        if (fd_ < 0)
            return 0;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }
    // Call only once the rename has succeeded: with an empty path the destructor removes nothing.
    void release() { path_.clear(); }

private:
    int fd_;
    stdfs::path path_;
};

// Atomic, so that threads writing the same target at once draw different numbers for their
// temporary names.
std::atomic<unsigned> tempCounter{0};

} // namespace

Result<std::string> readFile(const stdfs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure("cannot open", path, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int err = errno;
        ::close(fd);
        return failure("cannot stat", path, err);
    }
    // Opening a folder read-only succeeds, so it is turned away here.
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        return failure("cannot read", path, EISDIR);
    }
    std::string bytes;
    // The size is only a hint that saves reallocations. The loop reads until the end, so a file
    // that grows meanwhile, or one that reports size 0, is still read whole.
    if (S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            return failure("cannot read", path, err);
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

Result<void> writeFileAtomic(const stdfs::path& path, std::string_view bytes, Flush flush) {
    // "levels/" has no file name and is refused; a bare "a.txt" has no parent and is written in
    // the current folder.
    if (path.empty() || !path.has_filename())
        return makeError(fmt::format("cannot write '{}': not a file path", path.string()));
    const stdfs::path folder = path.has_parent_path() ? path.parent_path() : stdfs::path(".");

    std::error_code ec;
    stdfs::create_directories(folder, ec);
    if (ec)
        return makeError(
            fmt::format("cannot create folder '{}': {}", folder.string(), ec.message()));

    struct stat existing {};
    const bool targetExists = ::stat(path.c_str(), &existing) == 0;
    if (targetExists && S_ISDIR(existing.st_mode))
        return failure("cannot replace", path, EISDIR);

    // A hidden name beside the target, unique per process and call.
    int fd = -1;
    stdfs::path tempPath;
    // Only a name already taken, such as one left by an ended process with the same id, leads to
    // another try. For "a.txt", process 4321 and counter 7 the name is ".a.txt.4321-7.tmp".
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tempPath = folder / fmt::format(".{}.{}-{}.tmp", path.filename().string(),
                                        static_cast<long>(::getpid()), tempCounter++);
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failure("cannot create temporary file", tempPath, errno);
    }
    if (fd < 0)
        return failure("cannot create temporary file", tempPath, EEXIST);
    // From here on, each error return closes and removes the temporary file.
    TempFile temp(fd, tempPath);

    // Set with fchmod because the umask would trim a mode passed to open. The mask drops the file
    // type: 0100644 becomes 0644.
    if (targetExists && ::fchmod(fd, existing.st_mode & 07777) != 0)
        return failure("cannot set permissions of", tempPath, errno);

    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failure("cannot write", tempPath, errno);
        }
        // write may take only part of the data, so the loop goes on from where it stopped.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Must come before the rename; otherwise a power loss could leave the target's name on content
    // that never reached the disk.
    if (flush == Flush::Now && ::fsync(fd) != 0)
        return failure("cannot flush", tempPath, errno);
    // Closed explicitly because some file systems report a failed write only at close, and the old
    // file can still be kept at this point.
    if (temp.closeFd() != 0)
        return failure("cannot close", tempPath, errno);
    // Both names are in the same folder, hence normally on one file system, where rename replaces
    // the target in a single step.
    if (::rename(tempPath.c_str(), path.c_str()) != 0)
        return failure("cannot replace", path, errno);
    temp.release();

    if (flush == Flush::Later)
        return {};
    // Make the rename itself durable; the new content is in place either way.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

Result<std::string> md5HexOfFile(const stdfs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure("cannot open", path, errno);
    text::Md5Hasher hasher;
    std::array<char, 65536> buffer;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return failure("cannot read", path, error);
        }
        if (n == 0)
            break;
        // The pieces may have any length: the digest depends only on the bytes and their order.
        hasher.update(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    ::close(fd);
    return text::toHex(hasher.finish());
}

// Has no flush parameter, so it takes the default Flush::Now.
Result<void> writeFileAtomic(const stdfs::path& path, std::span<const std::byte> bytes) {
    return writeFileAtomic(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace lk::fs
