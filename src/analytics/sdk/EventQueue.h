#pragma once
// The events waiting for upload, kept in a file so that they survive a restart or a crash.
//
// Every change rewrites the whole file atomically (lk::fs::writeFileAtomic): a crash leaves the
// old or the new queue, never a half-written one. The queue holds at most `capacity` events;
// when a new event arrives at a full queue the oldest one is dropped (counted, with a warning
// for the first drop of a run), because recent events say more about the running game than old
// ones that could not be delivered for a long time. A file that cannot be written is reported
// and the events stay in memory.
//
// An empty path keeps the queue in memory only.

#include "analytics/sdk/QueuedEvent.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <span>
#include <vector>

namespace lumenkite::sdk {

class EventQueue {
public:
    // Reads the file when it exists: unreadable lines are skipped, a file that is not a queue
    // file is set aside as "<name>.bad" (so nothing is lost unseen) and the queue starts empty.
    // Of a file holding more than `capacity` events the newest are kept.
    EventQueue(std::filesystem::path file, std::size_t capacity);

    // Appends the event (its seq is set here) and saves the queue.
    void push(QueuedEvent event);
    // The first `count` events (fewer when the queue is shorter), oldest first.
    std::vector<QueuedEvent> front(std::size_t count) const;
    // Removes the events with these seq numbers (those still present) and saves the queue.
    void remove(std::span<const std::uint64_t> seqs);

    std::size_t size() const { return events_.size(); }
    bool empty() const { return events_.empty(); }
    std::size_t capacity() const { return capacity_; }
    const std::deque<QueuedEvent>& events() const { return events_; }
    // Events dropped because the queue was full, this run.
    std::size_t droppedCount() const { return dropped_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void load();
    void save();

    std::filesystem::path file_;
    std::size_t capacity_;
    std::deque<QueuedEvent> events_;
    std::uint64_t nextSeq_ = 1;
    std::size_t dropped_ = 0;
    bool saveFailureReported_ = false;
};

} // namespace lumenkite::sdk
