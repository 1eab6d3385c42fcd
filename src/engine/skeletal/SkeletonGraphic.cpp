/*
 * Hands the component's data and settings to its player on waking and at each update; a skin name
 * is stored only once the player accepts it.
 */
#include "engine/skeletal/SkeletonGraphic.h"

#include "engine/player/Player.h"

namespace lk {

bool SkeletonGraphic::setSkin(const std::string& name) {
    if (!player_.setSkin(skeletonData, name)) {
        return false;
    }
    skin = name;
    return true;
}

void SkeletonGraphic::awake() {
    Graphic::awake();
    player_.wake(skeletonData, skin, animationName, loop);
}

void SkeletonGraphic::update() {
    player_.tick(skeletonData, Player::get().time().deltaTime() * timeScale);
}

} // namespace lk
