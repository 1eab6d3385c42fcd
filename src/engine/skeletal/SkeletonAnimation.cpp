/*
 * Hands the component's skin, wake and frame calls to its player, passing the current skeletonData
 * with each one.
 */
#include "engine/skeletal/SkeletonAnimation.h"

#include "engine/player/Player.h"

namespace lk {

bool SkeletonAnimation::setSkin(const std::string& name) {
    if (!player_.setSkin(skeletonData, name)) {
        return false;
    }
    // Stored only after the player accepts it, so a refused name leaves the field unchanged.
    skin = name;
    return true;
}

void SkeletonAnimation::awake() {
    player_.wake(skeletonData, skin, animationName, loop);
}

void SkeletonAnimation::update() {
    player_.tick(skeletonData, Player::get().time().deltaTime() * timeScale);
}

} // namespace lk
