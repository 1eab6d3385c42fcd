/*
 * Appends queue changes to a file on the caller's thread and leaves syncing and rewriting to one
 * worker. compact() hands the worker a snapshot; the worker writes it beside the journal and sets
 * jobDone_, and a later poll() on the caller's thread adds the lines appended meanwhile and
 * renames the result into place. Fields under mutex_ are shared with the worker; compacting_ and
 * writtenDuringCompaction_ belong to the caller's thread alone. Both sides wait on the same
 * condition variable, each with its own predicate.
 */
#include "analytics/sdk/EventJournal.h"

#include "analytics/sdk/EventQueueFile.h"
#include "engine/log/Log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace lumenkite::sdk {

namespace stdfs = std::filesystem;

namespace {

// write() may take part of the bytes or be interrupted by a signal, so this loops until nothing is
// left. Empty input succeeds without a write.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes `text` to `file` from scratch and syncs it; false on any failure.
bool writeSynced(const stdfs::path& file, std::string_view text) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // close() stands first so that it runs even after a failed write; its own error counts as a
    // failure too.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

} // namespace

// When the file cannot be created, fd_ stays -1 and no worker is started; isOpen() tells the
// owner.
EventJournal::EventJournal(stdfs::path file) : file_(std::move(file)) {
    compactFile_ = file_;
    compactFile_ += ".compact";
    std::error_code ec;
    stdfs::create_directories(file_.parent_path(), ec);
    if (!stdfs::exists(file_, ec) && !writeSynced(file_, queueFileHeader())) {
        lk::log::warning("analytics queue '{}' cannot be created ({}); events are kept in memory",
                         file_.string(), std::strerror(errno));
        return;
    }
    reopen();
    worker_ = std::thread([this] { work(); });
}

EventJournal::~EventJournal() {
    // Has to come before stop_ is set: it waits for the worker's result, which a stopped worker
    // would not deliver.
    if (compacting_) {
        finishCompaction(/*waitForWorker=*/true);
    }
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
    if (fd_ >= 0) {
        ::fsync(fd_);
        ::close(fd_);
    }
}

// Also needed after a rename, because the old descriptor still refers to the replaced file and
// lines written to it would be lost.
void EventJournal::reopen() {
    int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    std::lock_guard lock(mutex_); // the worker may be syncing the old descriptor
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
    if (fd_ < 0) {
        lk::log::warning("analytics queue '{}' cannot be opened ({}); events are kept in memory",
                         file_.string(), std::strerror(errno));
    }
}

lk::Result<void> EventJournal::append(std::string_view line) {
    if (fd_ < 0) {
        return lk::makeError("the queue file is not open");
    }
    if (!writeAll(fd_, line)) {
        return lk::makeError("cannot write " + file_.string() + ": " + std::strerror(errno));
    }
    ++linesSinceCompaction_;
    // The worker's snapshot was taken before this line, so a copy is kept to be added to the
    // compacted file. The line is in the old journal as well, so a failed compaction loses
    // nothing.
    if (compacting_) {
        writtenDuringCompaction_.emplace_back(line);
    }
    {
        // The worker is not woken for this; its wait runs out within a second and it sees the flag
        // then.
        std::lock_guard lock(mutex_);
        dirty_ = true;
    }
    return {};
}

// `live` must already reflect the lines appended so far, since only lines appended after this call
// are carried over.
void EventJournal::compact(std::vector<QueuedEvent> live) {
    if (compacting_ || fd_ < 0) {
        return;
    }
    compacting_ = true;
    writtenDuringCompaction_.clear();
    {
        std::lock_guard lock(mutex_);
        job_ = std::move(live);
        jobDone_.reset();
    }
    wake_.notify_all();
}

void EventJournal::poll() {
    if (compacting_) {
        finishCompaction(/*waitForWorker=*/false);
    }
}

void EventJournal::finishCompaction(bool waitForWorker) {
    bool written = false;
    {
        std::unique_lock lock(mutex_);
        if (waitForWorker) {
            wake_.wait(lock, [this] { return jobDone_.has_value(); });
        } else if (!jobDone_) {
            return;
        }
        written = *jobDone_;
        jobDone_.reset();
    }
    compacting_ = false;
    std::error_code ec;
    if (written) {
        // The lines written while the worker was at it go after its snapshot; then one rename
        // swaps the whole file.
        int fd = ::open(compactFile_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        bool ok = fd >= 0;
        for (const std::string& line : writtenDuringCompaction_) {
            ok = ok && writeAll(fd, line);
        }
        if (fd >= 0) {
            ok = ::close(fd) == 0 && ok;
        }
        if (ok && ::rename(compactFile_.c_str(), file_.c_str()) == 0) {
            ++compactions_;
            // The carried lines count as new: with a snapshot of 100 events and 3 lines appended
            // meanwhile, the count restarts at 3.
            linesSinceCompaction_ = writtenDuringCompaction_.size();
            writtenDuringCompaction_.clear();
            reopen();
            // reopen() locks mutex_ itself, so the lock is taken only after it returns; holding it
            // across that call would deadlock.
            std::lock_guard lock(mutex_);
            dirty_ = true; // the appended lines and the rename itself
            return;
        }
    }
    // The old journal was not replaced and still has all its lines, so the partial file can go.
    stdfs::remove(compactFile_, ec);
    writtenDuringCompaction_.clear();
    if (!failureReported_) {
        failureReported_ = true;
        lk::log::warning("analytics queue '{}' could not be compacted; the journal goes on",
                         file_.string());
    }
}

void EventJournal::work() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_ || job_.has_value(); });
        if (job_) {
            std::vector<QueuedEvent> live = std::move(*job_);
            job_.reset();
            // Written without the lock, so that append() and poll() do not wait for the disk.
            lock.unlock();
            bool ok = writeSynced(compactFile_, writeQueueFile(live));
            lock.lock();
            jobDone_ = ok;
            wake_.notify_all();
        }
        if (dirty_ && fd_ >= 0) {
            // Cleared before the sync: a line appended while it runs sets the flag again and gets
            // the next pass.
            dirty_ = false;
            // The duplicate stays valid if reopen() closes fd_ during the sync.
            int fd = ::dup(fd_);
            lock.unlock();
            if (fd >= 0) {
                ::fsync(fd);
                ::close(fd);
            }
            lock.lock();
        }
    }
}

} // namespace lumenkite::sdk
