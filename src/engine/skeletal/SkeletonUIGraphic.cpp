/*
 * Passes skeletonData anew with each player call, so replaced data is noticed by the next update;
 * with timeScale 0.5 a 0.02 s frame advances 0.01 s.
 */
#include "engine/skeletal/SkeletonUIGraphic.h"

#include "engine/player/Player.h"

namespace lk {

bool SkeletonUIGraphic::setSkin(const std::string& name) {
    if (!player_.setSkin(skeletonData, name)) {
        return false;
    }
    skin = name;
    return true;
}

void SkeletonUIGraphic::awake() {
    Graphic::awake();
    player_.wake(skeletonData, skin, animationName, loop);
}

void SkeletonUIGraphic::update() {
    player_.tick(skeletonData, Player::get().time().deltaTime() * timeScale);
}

} // namespace lk
