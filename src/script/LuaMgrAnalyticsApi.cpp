// LuaMgr.TrackEvent: scripts' analytics events to the analytics manager.

#include "analytics/SDKManager.h"
#include "script/LuaMgr.h"

namespace lumenkite {

void LuaMgr::TrackEvent(const std::string& key, const sdk::EventProperties& event_dic) {
    SDKManager::Instance()->TrackEvent(key, event_dic);
}

} // namespace lumenkite
