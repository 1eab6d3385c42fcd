/*
 * Writes a download to a hidden file and renames it over the target at the end. The order is
 * open(), append() as bytes arrive, then commit(); without a commit the destructor cleans up
 * through discard(). fd_ tells whether the hidden file is open, and a non-empty tempPath_ that
 * there is still a file to deal with. The pipeline writes on another thread through the same
 * descriptor, so it is drained before the file is closed, truncated or synced.
 */
#include "engine/web/DownloadFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lk::web {

namespace {

namespace stdfs = std::filesystem;

// Together with the process id it makes the temporary names of this process differ, even when
// downloads open on several threads.
std::atomic<unsigned> tempCounter{0};

Error failure(std::string_view what, const stdfs::path& path, int err) {
    return makeError(fmt::format("{} '{}': {}", what, path.string(), std::strerror(err)));
}

} // namespace

DownloadFile::~DownloadFile() {
    discard();
}

// Does nothing after a successful commit(), which leaves fd_ at -1 and tempPath_ empty. After a
// failed rename the path is still set, so a fresh file is removed and a resumable one with content
// stays.
void DownloadFile::discard() {
    if (fd_ >= 0 && kind_ == Kind::Resumable) {
        (void)flush(); // what arrived is kept for the next attempt
    }
    closeFile();
    if (tempPath_.empty()) {
        return;
    }
    // A resumable file keeps what arrived for the next attempt; an empty one is no use.
    if (kind_ == Kind::Fresh || size_ == 0) {
        ::unlink(tempPath_.c_str());
    }
    tempPath_.clear();
}

// Closing too early would be worse than a failed write: the system may give the same descriptor
// number to another file, and a late chunk would land there.
void DownloadFile::closeFile() {
    if (fd_ >= 0) {
        pipeline_.drain(); // its writer may still hold the descriptor
        ::close(fd_);
        fd_ = -1;
    }
}

void DownloadFile::discardKept() {
    closeFile();
    ::unlink((kind_ == Kind::Resumable ? partialPath(target_) : tempPath_).c_str());
    tempPath_.clear();
    size_ = 0;
}

// For "data/map.bin" this gives "data/.map.bin.part"; a bare "map.bin" gives "./.map.bin.part".
stdfs::path DownloadFile::partialPath(const stdfs::path& target) {
    const stdfs::path folder = target.has_parent_path() ? target.parent_path() : ".";
    return folder / ("." + target.filename().string() + ".part");
}

// Finishing the hash resets it, so the digest is cached: when a caller asks before commit() does,
// both get the same value.
const std::string& DownloadFile::currentMd5() {
    if (md5_.empty() && fd_ >= 0 && !flush()) {
        md5_ = "unwritten"; // the write error is reported by commit(); no digest matches this
    }
    if (md5_.empty()) {
        md5_ = text::toHex(pipeline_.finishHash()); // the hash starts over: no more bytes come
    }
    return md5_;
}

// Reads from the current position, which is the start of the newly opened file. It stops after
// kept_ bytes, and an earlier end of file, as when the file shrank meanwhile, counts as an I/O
// error.
Result<void> DownloadFile::hashKeptBytes() {
    std::string buffer(DownloadPipeline::kChunkBytes, '\0');
    std::uint64_t left = kept_;
    while (left > 0) {
        const ssize_t n = ::read(fd_, buffer.data(), std::min<std::uint64_t>(buffer.size(), left));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return failure("cannot read", tempPath_, n < 0 ? errno : EIO);
        }
        pipeline_.addHashOnly(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        left -= static_cast<std::uint64_t>(n);
    }
    return {};
}

Result<void> DownloadFile::open() {
    if (target_.empty() || !target_.has_filename()) {
        return makeError(fmt::format("cannot download to '{}': not a file path", target_.string()));
    }
    const stdfs::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
    std::error_code ec;
    stdfs::create_directories(folder, ec);
    if (ec) {
        return makeError(
            fmt::format("cannot create folder '{}': {}", folder.string(), ec.message()));
    }
    struct stat existing {};
    const bool targetExists = ::stat(target_.c_str(), &existing) == 0;
    if (targetExists && S_ISDIR(existing.st_mode)) {
        return failure("cannot download to", target_, EISDIR);
    }
    if (kind_ == Kind::Resumable) {
        tempPath_ = partialPath(target_);
        fd_ = ::open(tempPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        struct stat partial {};
        if (fd_ < 0 || ::fstat(fd_, &partial) != 0 || !S_ISREG(partial.st_mode)) {
            // The error and the path are saved first because discard() clears tempPath_ and its
            // system calls may change errno.
            const int err = fd_ < 0 ? errno : EINVAL;
            const stdfs::path failed = tempPath_;
            discard();
            return failure("cannot open the partial download", failed, err);
        }
        // size_ covers the whole file: with 1000 bytes kept and 500 appended it is 1500, while
        // keptBytes() stays 1000.
        kept_ = size_ = static_cast<std::uint64_t>(partial.st_size);
        if (auto hashed = hashKeptBytes(); !hashed) {
            discard();
            return hashed;
        }
        // The writer uses plain write(), so the file position has to match the offset given to
        // setFile() below.
        if (::lseek(fd_, 0, SEEK_END) < 0) {
            const int err = errno;
            discard();
            return failure("cannot seek in", partialPath(target_), err);
        }
    }
    // A hidden name in the target's folder, so the final rename stays on one file system.
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        // Not reached for a resumable file, whose descriptor is already open.
        tempPath_ = folder / fmt::format(".{}.{}-{}.download", target_.filename().string(),
                                         static_cast<long>(::getpid()), tempCounter++);
        // O_EXCL refuses a name that exists, such as one left by an earlier process with the same
        // id, and the next round takes the next number.
        fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) {
            const int err = errno;
            // No file was created, so the path is cleared to leave discard() nothing to remove.
            const stdfs::path failed = std::exchange(tempPath_, {});
            return failure("cannot create temporary file", failed, err);
        }
    }
    // The rename puts this file in the target's place, so it takes over the target's permission
    // bits; the mask drops the file type from st_mode.
    if (targetExists && ::fchmod(fd_, existing.st_mode & 07777) != 0) {
        const int err = errno;
        discard();
        return failure("cannot set permissions of a temporary file for", target_, err);
    }
    pipeline_.setFile(fd_, size_);
    return {};
}

// The bytes may still be waiting in memory on return, so an error given here can belong to an
// earlier call. size_ counts what was accepted, not what is on disk.
Result<void> DownloadFile::append(std::string_view bytes) {
    if (fd_ < 0) {
        return makeError("the download file is not open");
    }
    pipeline_.add(bytes);
    size_ += bytes.size();
    return writeResult();
}

Result<void> DownloadFile::writeResult() const {
    if (auto written = pipeline_.writeResult(); !written) {
        return makeError(fmt::format("cannot write '{}': {}", tempPath_.string(), written.error()));
    }
    return {};
}

Result<void> DownloadFile::flush() {
    pipeline_.drain();
    return writeResult();
}

Result<void> DownloadFile::truncate() {
    if (fd_ < 0) {
        return makeError("the download file is not open");
    }
    // Dropped first, because drain() would otherwise submit these bytes. The drain then ensures
    // that no chunk in flight lands after the cut.
    pipeline_.dropGathered();
    pipeline_.drain();
    if (auto written = writeResult(); !written) {
        return written;
    }
    // ftruncate() leaves the file position alone; without the seek the next write would start at
    // the old offset and leave a gap of zeros before it.
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) {
        return failure("cannot truncate", tempPath_, errno);
    }
    pipeline_.setFile(fd_, 0);
    pipeline_.finishHash(); // starts over
    size_ = 0;
    return {};
}

Result<void> DownloadFile::commit(bool flushToDisk) {
    if (fd_ < 0) {
        return makeError("the download file is not open");
    }
    if (auto flushed = flush(); !flushed) {
        return flushed;
    }
    // Synced before the rename, so that a crash cannot leave the target's name on content that
    // never reached the disk.
    if (flushToDisk && ::fsync(fd_) != 0) {
        return failure("cannot flush", tempPath_, errno);
    }
    currentMd5();
    // fd_ is reset even when close() fails, since Linux has released the descriptor by then and a
    // second close could hit another file.
    const int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0) {
        return failure("cannot close", tempPath_, errno);
    }
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        return failure("cannot replace", target_, errno);
    }
    // The hidden name is gone now, and clearing it tells the destructor that nothing is left to
    // clean up.
    tempPath_.clear();
    if (!flushToDisk) {
        return {};
    }
    // Makes the rename itself durable; the new content is in place either way.
    const stdfs::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

} // namespace lk::web
