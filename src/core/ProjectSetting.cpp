#include "core/ProjectSetting.h"

#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"

namespace lumenkite {

void ProjectSetting::awake() {
    instance_ = this;
    lk::Player::get().scenes().surviveSceneChanges(*sceneObject());
}

} // namespace lumenkite
