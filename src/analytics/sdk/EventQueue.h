#pragma once
// The events waiting for upload, kept in a file so that they survive a restart or a crash.
//
// The file is a journal (EventJournal.h): a tracked event or a batch taken out adds one line, so
// a change costs one write() and no fsync on the caller's thread, and an event is in the file
// the moment push() returns — a process killed at any instant (kill -9) loses none, and a batch
// whose removal was recorded never comes back. The file is read whole at start-up and compacted
// then and, in the background, whenever the journal has grown to several times the queue.
// The queue holds at most `capacity` events;
// when a new event arrives at a full queue the oldest one is dropped (counted, with a warning
// for the first drop of a run), because recent events say more about the running game than old
// ones that could not be delivered for a long time. A file that cannot be written is reported
// and the events stay in memory.
//
// An empty path keeps the queue in memory only.

#include "analytics/sdk/EventJournal.h"
#include "analytics/sdk/QueuedEvent.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace lumenkite::sdk {

class EventQueue {
public:
    // Reads the file when it exists: unreadable lines are skipped, a file that is not a queue
    // file is set aside as "<name>.bad" (so nothing is lost unseen) and the queue starts empty.
    // Of a file holding more than `capacity` events the newest are kept.
    // `compactAfterLines`: journal lines after which a compaction may start (it starts once they
    // are also more than twice the events queued).
    EventQueue(std::filesystem::path file, std::size_t capacity,
               std::size_t compactAfterLines = 1000);
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Appends the event (its seq is set here) and records it in the file.
    void push(QueuedEvent event);
    // The first `count` events (fewer when the queue is shorter), oldest first.
    std::vector<QueuedEvent> front(std::size_t count) const;
    // Removes the events with these seq numbers (those still present) and records that.
    void remove(std::span<const std::uint64_t> seqs);

    std::size_t size() const { return events_.size(); }
    bool empty() const { return events_.empty(); }
    std::size_t capacity() const { return capacity_; }
    const std::deque<QueuedEvent>& events() const { return events_; }
    // Events dropped because the queue was full, this run.
    std::size_t droppedCount() const { return dropped_; }
    const std::filesystem::path& file() const { return file_; }

    // The journal, when the queue has a file that could be opened (tests look at compactions).
    const EventJournal* journal() const { return journal_.get(); }

private:
    void load();
    void record(const std::string& line);

    std::filesystem::path file_;
    std::size_t capacity_;
    std::deque<QueuedEvent> events_;
    std::uint64_t nextSeq_ = 1;
    std::size_t dropped_ = 0;
    std::size_t compactAfterLines_;
    std::unique_ptr<EventJournal> journal_;
    bool saveFailureReported_ = false;
    bool fileBehind_ = false; // a line could not be written: the next compaction writes all
};

} // namespace lumenkite::sdk
