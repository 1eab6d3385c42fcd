/*
 * Passes identification and events on to the shared event-analytics layer, which is looked up anew
 * in each call, so the adapter holds no state of its own.
 */
#include "analytics/TAManager.h"

#include "analytics/sdk/SdkServices.h"

namespace lumenkite {

bool TAManager::Init() {
    sdk::EventAnalytics& analytics = sdk::eventAnalytics();
    const std::string deviceId = analytics.deviceId();
    analytics.identify(deviceId, "");
    analytics.enableAutoTrack(
        sdk::AutoTrack::AppStart | sdk::AutoTrack::AppEnd | sdk::AutoTrack::AppInstall, "");
    return true;
}

void TAManager::TrackEvent(const std::string& key, const sdk::EventProperties& event_dic) {
    sdk::eventAnalytics().track(key, event_dic, "");
}

} // namespace lumenkite
