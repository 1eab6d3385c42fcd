/*
 * Initialises the TAManager held by the SDKManager singleton, so later SDKManager::TrackEvent
 * calls go through the same adapter.
 */
#include "analytics/SDKSrc.h"

#include "analytics/SDKManager.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"

namespace lumenkite {

void SDKSrc::start() {
    SDKManager::Instance()->ta_manager.Init();
    lk::Player::get().scenes().surviveSceneChanges(*sceneObject());
}

} // namespace lumenkite
