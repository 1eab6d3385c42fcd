#pragma once
// Sends the queued events to the collector in batches over HTTP POST, one request at a time.
//
// Body (Content-Type application/json):
//   {"project_id":"…","device_id":"…","sent_at":<ms since 1970 UTC>,"events":[<event>, …]}
// with the events as in EventJson.h, oldest first. A 2xx answer means the collector has taken
// the batch: its events leave the queue. Any other outcome (another status, no connection, a
// timeout) keeps them, and the next attempt waits retryDelay() — doubling from the initial delay
// up to the maximum — before the same events are sent again.
//
// When a batch is sent: at the first tick with events queued, when a full batch is queued, or
// when the flush interval has passed since the last upload; after a successful batch the backlog
// (the events that were already queued when it went) follows batch by batch without waiting,
// while events that arrived during the upload wait for a full batch or the interval — so a
// steady trickle goes out in full batches — and a failed batch is sent again as soon as its
// wait is over. Time is what tick() is given (seconds on any
// steady clock; the analytics session passes the player's real time).

#include "analytics/sdk/AnalyticsSettings.h"
#include "analytics/sdk/EventQueue.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace lk {
class WebRequest;
}

namespace lumenkite::sdk {

// The wait after `failures` failed uploads in a row (failures >= 1).
double retryDelay(int failures, double initialSeconds, double maxSeconds);

class EventUploader : public std::enable_shared_from_this<EventUploader> {
public:
    EventUploader(const AnalyticsSettings& settings, EventQueue& queue, std::string deviceId);

    // Starts an upload when one is due and none is running. Needs a running player.
    void tick(double now);

    bool uploading() const { return inFlight_ != nullptr; }
    int failuresInARow() const { return failures_; }
    // No upload starts before this time (after failures).
    double nextAttemptAt() const { return nextAttemptAt_; }

    // The request body for these events.
    std::string batchBody(const std::vector<QueuedEvent>& events) const;

private:
    void finish(const lk::WebRequest& request);

    std::string url_;
    std::string projectId_;
    std::string deviceId_;
    std::size_t batchSize_;
    double flushInterval_;
    double retryInitial_;
    double retryMax_;
    double timeout_;
    EventQueue& queue_;

    std::shared_ptr<lk::WebRequest> inFlight_;
    std::vector<std::uint64_t> inFlightSeqs_;
    std::uint64_t lastQueuedAtSend_ = 0; // the newest queued event when the batch went
    double lastTick_ = 0;
    double lastUpload_ = -std::numeric_limits<double>::infinity();
    double nextAttemptAt_ = -std::numeric_limits<double>::infinity();
    int failures_ = 0;
    // A batch is due regardless of the interval: the rest of the queue after a success, or the
    // batch that failed, after its wait.
    bool flushOwed_ = false;
};

} // namespace lumenkite::sdk
