#include "engine/filesystem/FolderSwitch.h"

#include "engine/filesystem/FileIO.h"
#include "engine/filesystem/StaleTempFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lk::fs {

namespace {

namespace stdfs = std::filesystem;

Error failure(std::string_view what, const stdfs::path& path, int err) {
    return makeError(fmt::format("{} '{}': {}", what, path.string(), std::strerror(err)));
}

Error failure(std::string_view what, const stdfs::path& path, const std::error_code& ec) {
    return makeError(fmt::format("{} '{}': {}", what, path.string(), ec.message()));
}

bool present(const stdfs::path& path) {
    std::error_code ec;
    return stdfs::exists(stdfs::symlink_status(path, ec));
}

// Makes renames and new entries in `folder` durable.
void syncFolder(const stdfs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Flushes the data of every regular file in `folder`, and the folder's entries, to disk. The
// flushes run side by side, so the file system can commit them together rather than one journal
// commit after the other.
Result<void> flushFolder(const stdfs::path& folder) {
    std::vector<stdfs::path> files;
    std::error_code ec;
    for (const stdfs::directory_entry& entry : stdfs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec)) {
            files.push_back(entry.path());
        }
    }
    if (ec) {
        return failure("cannot list", folder, ec);
    }
    std::atomic<std::size_t> next{0};
    std::mutex failedMutex;
    std::optional<Error> failed;
    auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            const int fd = ::open(files[i].c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::fdatasync(fd) != 0) {
                const int err = errno;
                std::lock_guard lock(failedMutex);
                failed = failure("cannot flush", files[i], err);
            }
            if (fd >= 0) {
                ::close(fd);
            }
        }
    };
    constexpr std::size_t kMaxThreads = 8;
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < std::min(files.size(), kMaxThreads); ++t) {
        helpers.emplace_back(work);
    }
    syncFolder(folder);
    work();
    helpers.clear(); // joins
    if (failed) {
        return *failed;
    }
    return {};
}

Result<void> renamePath(const stdfs::path& from, const stdfs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return failure(fmt::format("cannot rename '{}' to", from.string()), to, errno);
    }
    return {};
}

Result<void> removeAll(const stdfs::path& path) {
    std::error_code ec;
    stdfs::remove_all(path, ec);
    if (ec) {
        return failure("cannot remove", path, ec);
    }
    return {};
}

} // namespace

FolderSwitch::FolderSwitch(stdfs::path live) {
    live = live.lexically_normal();
    if (!live.has_filename()) {
        live = live.parent_path(); // "a/b/" names the folder b
    }
    live_ = live;
    const stdfs::path parent = live_.parent_path();
    const std::string name = live_.filename().string();
    staging_ = parent / ("." + name + ".staging");
    old_ = parent / ("." + name + ".old");
    mark_ = parent / ("." + name + ".switch");
    lockPath_ = parent / ("." + name + ".lock");
}

FolderSwitch::~FolderSwitch() {
    if (lockFd_ >= 0) {
        ::close(lockFd_); // releases the flock
    }
}

Result<void> FolderSwitch::lock() {
    if (lockFd_ >= 0) {
        return {};
    }
    std::error_code ec;
    stdfs::create_directories(live_.parent_path(), ec);
    if (ec) {
        return failure("cannot create folder", live_.parent_path(), ec);
    }
    lockFd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lockFd_ < 0) {
        return failure("cannot open the lock file", lockPath_, errno);
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(lockFd_);
        lockFd_ = -1;
        if (err == EWOULDBLOCK) {
            return makeError(fmt::format("another process is updating '{}' (it holds '{}')",
                                         live_.string(), lockPath_.string()));
        }
        return failure("cannot lock", lockPath_, err);
    }
    return {};
}

Result<FolderSwitch::Recovery> FolderSwitch::recover() {
    Recovery done = Recovery::Nothing;
    if (!present(mark_) && !present(old_)) {
        return done; // the usual case: no switch was under way, nothing is touched
    }
    if (lockFd_ < 0) {
        if (auto locked = lock(); !locked) {
            // Another process holds the folder: it is switching, and finishes that itself.
            return done;
        }
    }
    if (present(mark_)) {
        // Decided: the staging copy is complete. Finish whichever renames are left.
        if (present(staging_)) {
            if (present(live_)) {
                if (present(old_)) {
                    if (auto removed = removeAll(old_); !removed) {
                        return makeError(removed.error());
                    }
                }
                if (auto moved = renamePath(live_, old_); !moved) {
                    return makeError(moved.error());
                }
            }
            if (auto moved = renamePath(staging_, live_); !moved) {
                return makeError(moved.error());
            }
            syncFolder(live_.parent_path());
        }
        done = Recovery::Finished;
    } else if (present(old_) && !present(live_)) {
        // Cannot happen through switchIntoPlace (the mark comes first); put the old set back
        // rather than leave no folder at all.
        if (auto moved = renamePath(old_, live_); !moved) {
            return makeError(moved.error());
        }
        syncFolder(live_.parent_path());
        done = Recovery::RolledBack;
    }
    if (present(old_)) {
        if (auto removed = removeAll(old_); !removed) {
            return makeError(removed.error());
        }
    }
    if (auto removed = removeMark(); !removed) {
        return makeError(removed.error());
    }
    return done;
}

Result<void> FolderSwitch::copyLiveIntoStaging() {
    std::error_code ec;
    stdfs::create_directories(staging_, ec);
    if (ec) {
        return failure("cannot create folder", staging_, ec);
    }
    if (!stdfs::is_directory(live_, ec)) {
        return {}; // nothing installed yet: the staging copy starts empty
    }
    for (const stdfs::directory_entry& entry : stdfs::directory_iterator(live_, ec)) {
        if (!entry.is_regular_file(ec)) {
            continue;
        }
        const stdfs::path to = staging_ / entry.path().filename();
        if (::link(entry.path().c_str(), to.c_str()) == 0) {
            continue;
        }
        // File systems without hard links (and EXDEV, EPERM): a copy does as well.
        if (auto copied = copyFileAtomic(entry.path(), to, Flush::Later); !copied) {
            return copied;
        }
    }
    if (ec) {
        return failure("cannot list", live_, ec);
    }
    return {};
}

Result<void> FolderSwitch::openStaging() {
    if (auto locked = lock(); !locked) {
        return locked;
    }
    // A run killed while writing the switch mark leaves the mark's temporary file beside the
    // folder; its writer is dead, so it goes.
    removeStaleTempFiles(live_.parent_path());
    // A decided switch left by a crash is finished first, so the copy starts from the newest set.
    if (present(mark_)) {
        if (auto recovered = recover(); !recovered) {
            return makeError(recovered.error());
        }
    }
    std::error_code ec;
    reused_ = stdfs::is_directory(staging_, ec);
    if (reused_) {
        // The run that left the copy may have been killed in the middle of a file write; its
        // temporary file would otherwise be switched into place with the rest.
        removeStaleTempFiles(staging_);
        return {};
    }
    if (present(staging_)) {
        if (auto removed = removeAll(staging_); !removed) {
            return removed;
        }
    }
    if (auto copied = copyLiveIntoStaging(); !copied) {
        // Half a copy would look like an unfinished run next time.
        (void)removeAll(staging_);
        return copied;
    }
    // Not flushed now: nothing relies on the copy before markReady() flushes it.
    return {};
}

Result<void> FolderSwitch::markReady() {
    return decide(/*durable=*/true);
}

Result<void> FolderSwitch::decide(bool durable) {
    std::error_code ec;
    if (!stdfs::is_directory(staging_, ec)) {
        return makeError(fmt::format("no staging folder at '{}'", staging_.string()));
    }
    // Files written with Flush::Later (and downloads placed unflushed) reach the disk now, with
    // the folder's entries, then the decision. Unchanged hard links have nothing to write.
    if (auto flushed = flushFolder(staging_); !flushed) {
        return flushed;
    }
    // Only whether the mark exists counts, not what it holds: it needs no flush of its own,
    // just of the folder it is in.
    const int fd = ::open(mark_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return failure("cannot write the switch mark", mark_, errno);
    }
    constexpr std::string_view kMark = "switch\n";
    const bool written =
        ::write(fd, kMark.data(), kMark.size()) == static_cast<ssize_t>(kMark.size());
    const int err = errno;
    ::close(fd);
    if (!written) {
        ::unlink(mark_.c_str());
        return failure("cannot write the switch mark", mark_, err);
    }
    if (durable) {
        syncFolder(live_.parent_path());
    }
    return {};
}

Result<void> FolderSwitch::switchIntoPlace() {
    // The mark need not reach the disk before the renames: the flush after them takes both, and
    // a power loss before it leaves either the old set (its renames undone by recover(), or
    // not yet made, with the complete staging copy still beside it) or the new one.
    if (!present(mark_)) {
        if (auto decided = decide(/*durable=*/false); !decided) {
            return decided;
        }
    }
    auto recovered = recover(); // the same renames a restart would do
    if (!recovered) {
        return makeError(recovered.error());
    }
    return {};
}

Result<void> FolderSwitch::discardStaging() {
    if (auto removed = removeMark(); !removed) {
        return removed;
    }
    return removeAll(staging_);
}

Result<void> FolderSwitch::removeMark() {
    if (present(mark_)) {
        std::error_code ec;
        stdfs::remove(mark_, ec);
        if (ec) {
            return failure("cannot remove", mark_, ec);
        }
        syncFolder(live_.parent_path());
    }
    return {};
}

Result<void> copyFileAtomic(const stdfs::path& from, const stdfs::path& to, Flush flush) {
    // Copied by the kernel into a temporary file beside the target (never the whole file in
    // memory: bundles can be large), flushed, then renamed over the target. The name is
    // writeFileAtomic's, so removeStaleTempFiles clears it after a crash.
    static std::atomic<unsigned> counter{0};
    const stdfs::path temp =
        to.parent_path() / fmt::format(".{}.{}-c{}.tmp", to.filename().string(),
                                       static_cast<long>(::getpid()), counter++);
    std::error_code ec;
    stdfs::create_directories(to.parent_path(), ec);
    stdfs::copy_file(from, temp, stdfs::copy_options::overwrite_existing, ec);
    if (ec) {
        stdfs::remove(temp, ec);
        return makeError(
            fmt::format("cannot copy '{}' to '{}': {}", from.string(), to.string(), ec.message()));
    }
    bool flushed = true;
    if (flush == Flush::Now) {
        const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        flushed = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
    }
    if (!flushed || ::rename(temp.c_str(), to.c_str()) != 0) {
        const int error = errno;
        stdfs::remove(temp, ec);
        return makeError(fmt::format("cannot replace '{}': {}", to.string(), std::strerror(error)));
    }
    return {};
}

} // namespace lk::fs
