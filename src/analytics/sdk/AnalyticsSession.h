#pragma once
// The behaviour on the "AnalyticsSession" scene object: it gives the event-analytics layer its
// frames (for uploads) and tells it of pauses and of the end of the run.

#include "engine/scene/Behaviour.h"

#include <memory>

namespace lumenkite::sdk {

class EventAnalyticsService;

class AnalyticsSession : public lk::Behaviour {
    LK_CLASS(AnalyticsSession, lk::Behaviour)
public:
    // Not owned: the service may go first, and then the session has nothing left to do.
    std::weak_ptr<EventAnalyticsService> service;

    void update() override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override;
};

} // namespace lumenkite::sdk
