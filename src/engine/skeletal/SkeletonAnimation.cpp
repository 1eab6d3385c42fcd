#include "engine/skeletal/SkeletonAnimation.h"

#include "engine/player/Player.h"

namespace lk {

AnimationState& SkeletonAnimation::state() {
    if (state_.data() != skeletonData.get()) {
        state_.setData(skeletonData);
    }
    return state_;
}

void SkeletonAnimation::awake() {
    if (!animationName.empty()) {
        state().setAnimation(0, animationName, loop);
    }
}

void SkeletonAnimation::update() {
    state().update(Player::get().time().deltaTime() * timeScale);
}

} // namespace lk
