#include "engine/skeletal/SkeletonAnimation.h"

#include "engine/player/Player.h"

namespace lk {

bool SkeletonAnimation::setSkin(const std::string& name) {
    if (!player_.setSkin(skeletonData, name)) {
        return false;
    }
    skin = name;
    return true;
}

void SkeletonAnimation::awake() {
    if (!skin.empty()) {
        player_.setSkin(skeletonData, skin);
    }
    if (!animationName.empty()) {
        state().setAnimation(0, animationName, loop);
    }
    player_.tick(skeletonData, 0);
}

void SkeletonAnimation::update() {
    player_.tick(skeletonData, Player::get().time().deltaTime() * timeScale);
}

} // namespace lk
