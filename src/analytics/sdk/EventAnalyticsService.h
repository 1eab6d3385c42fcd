#pragma once
// The event-analytics layer: device identity, the persisted queue, automatic events and the
// upload to the collector.
//
// Files, in the folder given (the analytics folder of the per-user data folder):
//   device_id      the device identifier (DeviceIdentity.h)
//   installed      marker: the install event has been recorded
//   events.jsonl   the queue (EventQueueFile.h)
// With an empty folder nothing is stored: the queue lives in memory and the install event comes
// on every run.
//
// While a player runs, the service keeps one scene object "AnalyticsSession" that survives scene
// changes: its behaviour drives the uploads every frame and reports pauses and the end of the run
// (for the automatic events). It is made on the first call that finds a player without it.

#include "analytics/sdk/AnalyticsSettings.h"
#include "analytics/sdk/EventAnalytics.h"
#include "analytics/sdk/EventQueue.h"
#include "analytics/sdk/EventUploader.h"
#include "engine/object/Handle.h"

#include <filesystem>
#include <memory>
#include <string>

namespace lk {
class SceneObject;
}

namespace lumenkite::sdk {

class EventAnalyticsService final : public EventAnalytics,
                                    public std::enable_shared_from_this<EventAnalyticsService> {
public:
    static std::shared_ptr<EventAnalyticsService> create(AnalyticsSettings settings,
                                                         std::filesystem::path folder);
    ~EventAnalyticsService() override;
    EventAnalyticsService(const EventAnalyticsService&) = delete;
    EventAnalyticsService& operator=(const EventAnalyticsService&) = delete;

    std::string deviceId() override { return deviceId_; }
    void identify(const std::string& userId, const std::string& instanceId = {}) override;
    void enableAutoTrack(AutoTrack events, const std::string& instanceId = {}) override;
    void track(const std::string& eventName, const EventProperties& properties,
               const std::string& instanceId = {}) override;

    const EventQueue& queue() const { return queue_; }
    const EventUploader& uploader() const { return *uploader_; }
    const std::string& userId() const { return userId_; }

    // --- From the session behaviour.
    void onFrame(double now);
    void onPause(bool paused);
    void onSessionEnd();

private:
    EventAnalyticsService(AnalyticsSettings settings, std::filesystem::path folder);

    bool isDefaultInstance(const std::string& instanceId, const char* call) const;
    void record(EventKind kind, const std::string& name, EventProperties properties);
    void beginSession();
    void endSession();
    void ensureSession();

    AnalyticsSettings settings_;
    std::filesystem::path folder_;
    std::string deviceId_;
    EventQueue queue_;
    std::shared_ptr<EventUploader> uploader_;
    std::string userId_;
    AutoTrack autoTrack_ = AutoTrack::None;
    bool sessionOpen_ = false;
    double sessionStartedAt_ = 0;
    double now_ = 0;
    lk::Handle<lk::SceneObject> sessionObject_;
};

// The names of the automatic events.
inline constexpr const char* kAppStartEvent = "app_start";
inline constexpr const char* kAppEndEvent = "app_end";
inline constexpr const char* kAppInstallEvent = "app_install";

} // namespace lumenkite::sdk
