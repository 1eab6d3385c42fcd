#pragma once
// The adapter to the event-analytics layer (sdk/EventAnalytics.h), always its default instance.

#include "analytics/sdk/EventProperties.h"

#include <string>

namespace lumenkite {

class TAManager {
public:
    // Identifies the user by the device identifier and turns on the automatic app start, app end
    // and app install events. Always true.
    bool Init();
    // Forwarded whether or not Init has run.
    void TrackEvent(const std::string& key, const sdk::EventProperties& event_dic);
};

} // namespace lumenkite
