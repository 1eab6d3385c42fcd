#pragma once
// One analytics event as it waits in the queue and as it is sent to the collector.

#include "analytics/sdk/EventProperties.h"

#include <cstdint>
#include <string>

namespace lumenkite::sdk {

enum class EventKind {
    Track, // tracked by the game
    Auto   // recorded by the analytics layer itself (app start, app end, app install)
};

struct QueuedEvent {
    // Position in the queue, increasing; assigned by the queue.
    std::uint64_t seq = 0;
    // Unique over all devices (128 random bits in hex): a batch that is sent again because its
    // answer was lost can be recognised by the collector.
    std::string id;
    EventKind kind = EventKind::Track;
    std::string name;
    // When the event happened: milliseconds since 1970-01-01 UTC.
    std::int64_t time = 0;
    // The identified user at the time; empty before identification.
    std::string userId;
    EventProperties properties;

    bool operator==(const QueuedEvent&) const = default;
};

} // namespace lumenkite::sdk
