#include "engine/web/DownloadFile.h"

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

std::atomic<unsigned> tempCounter{0};

Error failure(std::string_view what, const stdfs::path& path, int err) {
    return makeError(fmt::format("{} '{}': {}", what, path.string(), std::strerror(err)));
}

} // namespace

DownloadFile::~DownloadFile() {
    discard();
}

void DownloadFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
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
    // A hidden name in the target's folder, so the final rename stays on one file system.
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        tempPath_ = folder / fmt::format(".{}.{}-{}.download", target_.filename().string(),
                                         static_cast<long>(::getpid()), tempCounter++);
        fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) {
            const int err = errno;
            const stdfs::path failed = std::exchange(tempPath_, {});
            return failure("cannot create temporary file", failed, err);
        }
    }
    if (fd_ < 0) {
        const stdfs::path failed = std::exchange(tempPath_, {});
        return failure("cannot create temporary file", failed, EEXIST);
    }
    if (targetExists && ::fchmod(fd_, existing.st_mode & 07777) != 0) {
        const int err = errno;
        discard();
        return failure("cannot set permissions of a temporary file for", target_, err);
    }
    return {};
}

Result<void> DownloadFile::append(std::string_view bytes) {
    if (fd_ < 0) {
        return makeError("the download file is not open");
    }
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failure("cannot write", tempPath_, errno);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return {};
}

Result<void> DownloadFile::truncate() {
    if (fd_ < 0) {
        return makeError("the download file is not open");
    }
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) {
        return failure("cannot truncate", tempPath_, errno);
    }
    return {};
}

Result<void> DownloadFile::commit() {
    if (fd_ < 0) {
        return makeError("the download file is not open");
    }
    if (::fsync(fd_) != 0) {
        return failure("cannot flush", tempPath_, errno);
    }
    const int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0) {
        return failure("cannot close", tempPath_, errno);
    }
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        return failure("cannot replace", target_, errno);
    }
    tempPath_.clear();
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
