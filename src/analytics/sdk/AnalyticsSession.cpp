/*
 * Forwards frames, pauses and the end of the run to the event-analytics service. Each handler
 * locks the weak pointer, which keeps the service alive for that call.
 */
#include "analytics/sdk/AnalyticsSession.h"

#include "analytics/sdk/EventAnalyticsService.h"
#include "engine/player/Player.h"

namespace lumenkite::sdk {

void AnalyticsSession::update() {
    if (auto s = service.lock()) {
        s->onFrame(lk::Player::get().time().realtimeSinceStartup());
    }
}

void AnalyticsSession::onApplicationPause(bool paused) {
    if (auto s = service.lock()) {
        s->onPause(paused);
    }
}

void AnalyticsSession::onDestroy() {
    if (auto s = service.lock()) {
        s->onSessionEnd();
    }
}

} // namespace lumenkite::sdk
