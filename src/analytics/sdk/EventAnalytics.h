#pragma once
// The event-analytics layer as its callers see it. Only the default instance (the empty
// instance identifier) exists; calls naming another instance are reported and do nothing.
//
// The one implementation is EventAnalyticsService; tests put their own in its place through
// setEventAnalytics() (SdkServices.h).

#include "analytics/sdk/EventProperties.h"

#include <cstdint>
#include <string>

namespace lumenkite::sdk {

// Events the layer records by itself once enabled.
enum class AutoTrack : std::uint32_t {
    None = 0,
    AppStart = 1u << 0,   // "app_start": tracking enabled, and each resume from a pause
    AppEnd = 1u << 1,     // "app_end": each pause, and the end of the run
    AppInstall = 1u << 2, // "app_install": once per per-user data folder
};
constexpr AutoTrack operator|(AutoTrack a, AutoTrack b) {
    return static_cast<AutoTrack>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool has(AutoTrack set, AutoTrack flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

class EventAnalytics {
public:
    virtual ~EventAnalytics() = default;

    // The identifier of this device, the same on every run with the same per-user data folder.
    virtual std::string deviceId() = 0;
    // Later events carry `userId` as their user.
    virtual void identify(const std::string& userId, const std::string& instanceId = {}) = 0;
    // Turns on the automatic events in `events` (adds to those already on).
    virtual void enableAutoTrack(AutoTrack events, const std::string& instanceId = {}) = 0;
    // Records one event; it is kept until the collector has taken it.
    virtual void track(const std::string& eventName, const EventProperties& properties,
                       const std::string& instanceId = {}) = 0;
};

} // namespace lumenkite::sdk
