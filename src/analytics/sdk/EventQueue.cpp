/*
 * Keeps the events in memory in sequence order and mirrors each change to a journal file. load()
 * fills the queue at start-up, the file is then rewritten, and from there push() and remove()
 * change events_ first and pass one line to record(). That order is a rule: record() may start a
 * compaction from events_ as it stands, and lines already appended are not carried into the new
 * file. If the file fails, the queue goes on in memory.
 */
#include "analytics/sdk/EventQueue.h"

#include "analytics/sdk/EventQueueFile.h"
#include "engine/filesystem/FileIO.h"
#include "engine/filesystem/StaleTempFiles.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <system_error>
#include <unordered_set>

namespace lumenkite::sdk {

namespace stdfs = std::filesystem;

// Capacity is raised to at least 1, because push() on a full queue takes the front element, and
// with 0 an empty queue would count as full. Loading and rewriting come before the journal opens,
// as both may replace or rename the file under its descriptor.
EventQueue::EventQueue(stdfs::path file, std::size_t capacity, std::size_t compactAfterLines)
    : file_(std::move(file)), capacity_(std::max<std::size_t>(capacity, 1)),
      compactAfterLines_(compactAfterLines) {
    if (!file_.empty()) {
        lk::fs::removeStaleTempFiles(file_.parent_path()); // left by a queue write killed half-way
    }
    load();
    if (file_.empty()) {
        return;
    }
    std::error_code ec;
    if (stdfs::exists(file_, ec)) {
        // Compacted once at start-up: the journal of the last run becomes the queue it left.
        const std::vector<QueuedEvent> all(events_.begin(), events_.end());
        if (!lk::fs::writeFileAtomic(file_, writeQueueFile(all))) {
            // The next record() sees this and asks the journal for a compaction.
            fileBehind_ = true;
        }
    }
    journal_ = std::make_unique<EventJournal>(file_);
    if (!journal_->isOpen()) {
        // Without a journal record() returns early, and the flag below keeps it from warning a
        // second time.
        journal_.reset();
        saveFailureReported_ = true; // the journal has said so
    }
}

EventQueue::~EventQueue() = default;

void EventQueue::load() {
    std::error_code ec;
    if (file_.empty() || !stdfs::exists(file_, ec)) {
        return;
    }
    const lk::Result<std::string> bytes = lk::fs::readFile(file_);
    if (!bytes) {
        lk::log::warning("analytics queue '{}' could not be read ({}); starting empty",
                         file_.string(), bytes.error());
        return;
    }
    lk::Result<QueueFileContents> contents = parseQueueFile(*bytes);
    if (!contents) {
        stdfs::path aside = file_;
        aside += ".bad";
        // Moved out of the way, so the journal can start a new file with a fresh header while the
        // old bytes are kept.
        stdfs::rename(file_, aside, ec);
        lk::log::warning("analytics queue '{}' is unusable ({}); it was set aside as '{}' and the "
                         "queue starts empty",
                         file_.string(), contents.error(), aside.filename().string());
        return;
    }
    if (contents->skippedLines > 0) {
        lk::log::warning("analytics queue '{}': {} unreadable event line(s) skipped (first: {})",
                         file_.string(), contents->skippedLines, contents->firstProblem);
    }
    std::vector<QueuedEvent>& loaded = contents->events;
    if (loaded.size() > capacity_) {
        lk::log::warning("analytics queue '{}' holds {} events, more than its capacity {}; the "
                         "oldest are dropped",
                         file_.string(), loaded.size(), capacity_);
        // With 1200 events loaded and a capacity of 1000, the first 200 go.
        loaded.erase(loaded.begin(),
                     loaded.begin() + static_cast<std::ptrdiff_t>(loaded.size() - capacity_));
    }
    if (!loaded.empty()) {
        // Numbering goes on after the last stored event: 41 gives 42. remove() finds events by
        // number, so a number must not be reused within the queue.
        nextSeq_ = loaded.back().seq + 1;
    }
    events_.assign(std::make_move_iterator(loaded.begin()), std::make_move_iterator(loaded.end()));
}

// Overwrites whatever seq the caller set. With capacity 3 and events 5, 6 and 7 queued, pushing 8
// drops 5 and leaves 6, 7 and 8.
void EventQueue::push(QueuedEvent event) {
    event.seq = nextSeq_++;
    if (events_.size() >= capacity_) {
        if (dropped_ == 0) {
            lk::log::warning("analytics queue is full ({} events); the oldest events are dropped "
                             "to make room",
                             capacity_);
        }
        // Copied out before pop_front() destroys the event.
        const std::uint64_t oldest[] = {events_.front().seq};
        events_.pop_front();
        ++dropped_;
        record(queueFileRemovalLine(oldest));
    }
    events_.push_back(std::move(event));
    record(queueFileEventLine(events_.back()));
}

// Returns copies and leaves the events queued; they go when remove() is called with their numbers.
// Asking for more than there are gives what there is.
std::vector<QueuedEvent> EventQueue::front(std::size_t count) const {
    const std::size_t n = std::min(count, events_.size());
    return std::vector<QueuedEvent>(events_.begin(),
                                    events_.begin() + static_cast<std::ptrdiff_t>(n));
}

// Numbers no longer in the queue are ignored, for instance events that push() dropped in the
// meantime. Just those found are written to the journal.
void EventQueue::remove(std::span<const std::uint64_t> seqs) {
    const std::unordered_set<std::uint64_t> gone(seqs.begin(), seqs.end());
    std::vector<std::uint64_t> removed;
    std::erase_if(events_, [&gone, &removed](const QueuedEvent& e) {
        if (!gone.contains(e.seq)) {
            return false;
        }
        removed.push_back(e.seq);
        return true;
    });
    if (!removed.empty()) {
        record(queueFileRemovalLine(removed));
    }
}

void EventQueue::record(const std::string& line) {
    if (file_.empty()) {
        return;
    }
    if (!journal_) {
        if (!saveFailureReported_) {
            lk::log::warning("analytics queue could not be saved; events are kept in memory");
            saveFailureReported_ = true;
        }
        return;
    }
    // Swaps in a finished compaction before the new line is appended, so the line goes straight to
    // the new file.
    journal_->poll();
    if (const lk::Result<void> written = journal_->append(line); !written) {
        fileBehind_ = true;
        if (!saveFailureReported_) {
            lk::log::warning("analytics queue could not be saved ({}); events are kept in memory",
                             written.error());
            saveFailureReported_ = true;
        }
    } else {
        // A success re-arms the warning, so a later failure is reported again.
        saveFailureReported_ = false;
    }
    const std::size_t lines = journal_->linesSinceCompaction();
    // With a threshold of 100 and 60 events queued, 120 lines are not enough but 121 are. The
    // second condition keeps a large queue from being rewritten when that would save little.
    if (fileBehind_ || (lines >= compactAfterLines_ && lines > 2 * events_.size())) {
        // While a compaction runs, fileBehind_ stays set, so a later record() asks again.
        if (!journal_->compacting()) {
            fileBehind_ = false;
            journal_->compact(std::vector<QueuedEvent>(events_.begin(), events_.end()));
        }
    }
}

} // namespace lumenkite::sdk
