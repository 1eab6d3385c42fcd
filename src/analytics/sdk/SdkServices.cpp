/*
 * Holds one lazily built set of settings, analytics layer and attribution layer for the process.
 * Each getter creates its part if the slot is empty and then returns a reference into the shared
 * state. Building attribution pulls in the other two, because it needs the attribution URL and the
 * device id. The setters only fill or empty a slot; the next getter call does any rebuilding.
 */
#include "analytics/sdk/SdkServices.h"

#include "analytics/sdk/AttributionService.h"
#include "analytics/sdk/EventAnalyticsService.h"
#include "engine/app/Application.h"

namespace lumenkite::sdk {

namespace {

// An empty member means "not made yet". Members are destroyed in reverse order, so attribution is
// released before analytics.
struct Services {
    std::optional<AnalyticsSettings> settings;
    std::shared_ptr<EventAnalytics> analytics;
    std::shared_ptr<Attribution> attribution;
};

Services& services() {
    static Services instance;
    return instance;
}

// The empty path returned when no application is current is what makes a layer keep its data in
// memory only.
std::filesystem::path userFolder(const char* name) {
    const lk::app::Application* app = lk::app::Application::current();
    return app != nullptr ? app->userDataFolder() / name : std::filesystem::path();
}

} // namespace

const AnalyticsSettings& analyticsSettings() {
    Services& s = services();
    if (!s.settings) {
        const lk::app::Application* app = lk::app::Application::current();
        s.settings = AnalyticsSettings::load(app != nullptr ? app->projectFolder()
                                                            : std::filesystem::path());
    }
    return *s.settings;
}

EventAnalytics& eventAnalytics() {
    Services& s = services();
    if (!s.analytics) {
        s.analytics = EventAnalyticsService::create(analyticsSettings(), userFolder("analytics"));
    }
    return *s.analytics;
}

// The device id comes from the current analytics layer, so a replacement layer must be set before
// the first call here to have its id used.
Attribution& attribution() {
    Services& s = services();
    if (!s.attribution) {
        s.attribution =
            AttributionService::create(analyticsSettings().attributionUrl,
                                       eventAnalytics().deviceId(), userFolder("attribution"));
    }
    return *s.attribution;
}

// Layers that already exist are not rebuilt. For new settings to reach them, reset the layers as
// well. References obtained earlier from a getter should not be kept across a set call.
void setAnalyticsSettings(std::optional<AnalyticsSettings> settings) {
    services().settings = std::move(settings);
}

void setEventAnalytics(std::shared_ptr<EventAnalytics> layer) {
    services().analytics = std::move(layer);
}

void setAttribution(std::shared_ptr<Attribution> layer) {
    services().attribution = std::move(layer);
}

} // namespace lumenkite::sdk
