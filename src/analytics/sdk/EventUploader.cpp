#include "analytics/sdk/EventUploader.h"

#include "analytics/sdk/EventJson.h"
#include "engine/log/Log.h"
#include "engine/text/DateTime.h"
#include "engine/web/WebRequest.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

namespace lumenkite::sdk {

using nlohmann::json;

double retryDelay(int failures, double initialSeconds, double maxSeconds) {
    if (failures <= 1) {
        return std::min(initialSeconds, maxSeconds);
    }
    // Beyond 2^30 the cap has long been reached; the bound keeps ldexp's result finite.
    return std::min(std::ldexp(initialSeconds, std::min(failures - 1, 30)), maxSeconds);
}

EventUploader::EventUploader(const AnalyticsSettings& settings, EventQueue& queue,
                             std::string deviceId)
    : url_(settings.collectorUrl), projectId_(settings.projectId), deviceId_(std::move(deviceId)),
      batchSize_(std::max<std::size_t>(settings.batchSize, 1)),
      flushInterval_(settings.flushIntervalSeconds), retryInitial_(settings.retryInitialSeconds),
      retryMax_(settings.retryMaxSeconds), timeout_(settings.requestTimeoutSeconds), queue_(queue) {
}

std::string EventUploader::batchBody(const std::vector<QueuedEvent>& events) const {
    json body = json::object();
    body["project_id"] = projectId_;
    body["device_id"] = deviceId_;
    body["sent_at"] = lk::text::DateTime::utcNow().toUnixMilliseconds();
    json list = json::array();
    for (const QueuedEvent& event : events) {
        list.push_back(toJson(event));
    }
    body["events"] = std::move(list);
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

void EventUploader::tick(double now) {
    lastTick_ = now;
    if (url_.empty() || inFlight_ || queue_.empty() || now < nextAttemptAt_) {
        return;
    }
    const bool due =
        flushOwed_ || queue_.size() >= batchSize_ || now - lastUpload_ >= flushInterval_;
    if (!due) {
        return;
    }
    const std::vector<QueuedEvent> batch = queue_.front(batchSize_);
    inFlightSeqs_.clear();
    for (const QueuedEvent& event : batch) {
        inFlightSeqs_.push_back(event.seq);
    }
    lastQueuedAtSend_ = queue_.events().back().seq;
    inFlight_ = lk::WebRequest::post(url_, batchBody(batch), "application/json");
    inFlight_->setTimeout(
        std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(timeout_ * 1000))));
    lastUpload_ = now;
    std::weak_ptr<EventUploader> self = weak_from_this();
    inFlight_->onCompleted([self](lk::AsyncOperation& op) {
        if (auto uploader = self.lock()) {
            uploader->finish(static_cast<const lk::WebRequest&>(op));
        }
    });
    inFlight_->send();
}

void EventUploader::finish(const lk::WebRequest& request) {
    const long status = request.responseCode();
    const bool accepted =
        request.result() == lk::WebResult::Success && status >= 200 && status < 300;
    if (accepted) {
        queue_.remove(inFlightSeqs_);
        failures_ = 0;
        nextAttemptAt_ = -std::numeric_limits<double>::infinity();
        // A backlog (events already waiting when this batch went) follows at once; events that
        // came during the upload wait for a full batch or the interval like any others.
        flushOwed_ = !queue_.empty() && queue_.events().front().seq <= lastQueuedAtSend_;
    } else {
        ++failures_;
        // The flush that failed is still owed: it goes again once the wait is over.
        flushOwed_ = true;
        const double wait = retryDelay(failures_, retryInitial_, retryMax_);
        nextAttemptAt_ = lastTick_ + wait;
        // The status or the failure kind is enough to act on; the address is the web layer's
        // line, without its query.
        lk::log::warning("analytics upload of {} event(s) failed ({}{}); kept, next try in {} s",
                         inFlightSeqs_.size(), lk::toString(request.result()),
                         status != 0 ? ", status " + std::to_string(status) : std::string(), wait);
    }
    inFlight_.reset();
    inFlightSeqs_.clear();
}

} // namespace lumenkite::sdk
