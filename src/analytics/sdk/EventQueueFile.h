#pragma once
// The queue file: JSON lines, the first a header, then the queue's journal: one line per event in
// queue order, and a removal line for the events a batch took out (its seq numbers).
//
//   {"lumenkite_analytics_queue":1}
//   {"seq":1,"id":"…","kind":"auto","name":"app_install","time":…,"properties":{}}
//   {"seq":2,"id":"…","kind":"track","name":"level_win","time":…,"properties":{"level":3}}
//   {"removed":[1]}
//
// A compacted file holds only the header and the events still queued.
//
// The file lives on the user's disk, so the reader trusts none of it: a file without the header
// (or with another version) is refused as a whole; an event line that is not a valid event, or
// whose seq does not increase, is skipped and counted. Blank lines are ignored.

#include "analytics/sdk/QueuedEvent.h"
#include "engine/text/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumenkite::sdk {

inline constexpr int kQueueFileVersion = 1;

struct QueueFileContents {
    std::vector<QueuedEvent> events;
    // Event lines that could not be read, and the reason for the first of them.
    std::size_t skippedLines = 0;
    std::string firstProblem;
};

// The events still queued: every event line in order, less those a later removal line names.
lk::Result<QueueFileContents> parseQueueFile(std::string_view bytes);
// A compacted file of `events`.
std::string writeQueueFile(const std::vector<QueuedEvent>& events);
// The lines of the journal, each ending in a line break.
std::string queueFileHeader();
std::string queueFileEventLine(const QueuedEvent& event);
std::string queueFileRemovalLine(std::span<const std::uint64_t> seqs);

} // namespace lumenkite::sdk
