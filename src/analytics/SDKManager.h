#pragma once
// The process-wide entry to analytics; the script-facing TrackEvent reaches it.

#include "analytics/TAManager.h"
#include "core/Singleton.h"

#include <string>

namespace lumenkite {

class SDKManager : public Singleton<SDKManager> {
    friend class Singleton<SDKManager>;

public:
    TAManager ta_manager;

    void Init() { ta_manager.Init(); }
    void TrackEvent(const std::string& key, const sdk::EventProperties& event_dic) {
        ta_manager.TrackEvent(key, event_dic);
    }

private:
    SDKManager() = default;
};

} // namespace lumenkite
