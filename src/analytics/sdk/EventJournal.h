#pragma once
// The queue file as a journal that the calling thread only appends to.
//
// Each change is one line added with a single write() to the file opened for appending: no
// rewrite and no fsync on the caller's thread. A line the kernel has taken survives the process
// being killed at any moment (kill -9); a worker thread flushes the file to the disk (fsync) at
// most about once a second, for a power cut. Now and then the journal is compacted: the worker
// writes the events still queued to "<file>.compact" and syncs it; the caller's thread then adds
// the lines written meanwhile and renames it over the journal. Either file is complete at every
// instant, so a crash leaves the old journal or the compacted one, never a torn queue.

#include "analytics/sdk/QueuedEvent.h"
#include "engine/text/Result.h"

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lumenkite::sdk {

class EventJournal {
public:
    // Opens `file` (made when missing, with the header) for appending.
    explicit EventJournal(std::filesystem::path file);
    // Finishes a compaction under way, flushes and closes the file.
    ~EventJournal();
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Adds one line (with its line break); the error when the file did not take all of it.
    lk::Result<void> append(std::string_view line);
    // Starts compacting to `live` (the events queued now) unless a compaction is under way.
    void compact(std::vector<QueuedEvent> live);
    // Completes a compaction the worker has finished; cheap when there is none.
    void poll();
    bool compacting() const { return compacting_; }
    // Lines appended since the file was last compacted (or opened).
    std::size_t linesSinceCompaction() const { return linesSinceCompaction_; }
    std::size_t compactions() const { return compactions_; }

private:
    void work();
    void finishCompaction(bool waitForWorker);
    void reopen();

    std::filesystem::path file_;
    std::filesystem::path compactFile_;
    int fd_ = -1;
    std::size_t linesSinceCompaction_ = 0;
    std::size_t compactions_ = 0;
    bool compacting_ = false;
    std::vector<std::string> writtenDuringCompaction_;
    bool failureReported_ = false;

    // Shared with the worker.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool dirty_ = false;                          // appended since the last fsync
    std::optional<std::vector<QueuedEvent>> job_; // events to compact
    std::optional<bool> jobDone_;                 // the compacted file was written (or failed)
    std::thread worker_;
};

} // namespace lumenkite::sdk
