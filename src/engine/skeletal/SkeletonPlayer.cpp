/*
 * Keeps an animation state and a posed skeleton in step with the data passed to each call. The
 * calls go through follow first, which rebuilds both when the data has changed.
 */
#include "engine/skeletal/SkeletonPlayer.h"

#include "engine/log/Log.h"

namespace lk {

void SkeletonPlayer::follow(const std::shared_ptr<SkeletonData>& data) {
    // The data is compared by address, so edits inside the same object cause no rebuild; the
    // second test catches a skeleton that is missing or left over.
    if (state_.data() == data.get() && (skeleton_ != nullptr) == (data != nullptr)) {
        return;
    }
    state_.setData(data);
    skeleton_ = data ? std::make_unique<Skeleton>(data) : nullptr;
    if (skeleton_ && !skin_.empty() && !skeleton_->setSkin(skin_)) {
        log::warning("Skeleton '{}' has no skin '{}'; the default pictures are shown",
                     data->displayName(), skin_);
    }
}

AnimationState& SkeletonPlayer::state(const std::shared_ptr<SkeletonData>& data) {
    follow(data);
    return state_;
}

Skeleton* SkeletonPlayer::skeleton(const std::shared_ptr<SkeletonData>& data) {
    follow(data);
    return skeleton_.get();
}

bool SkeletonPlayer::setSkin(const std::shared_ptr<SkeletonData>& data, const std::string& skin) {
    follow(data);
    // Without data the name is stored unchecked and true is returned; follow tries it once a
    // skeleton exists. A refused name leaves the earlier one in force.
    if (skeleton_ && !skeleton_->setSkin(skin)) {
        return false;
    }
    skin_ = skin;
    return true;
}

void SkeletonPlayer::tick(const std::shared_ptr<SkeletonData>& data, float seconds) {
    follow(data);
    state_.update(seconds);
    if (skeleton_) {
        state_.apply(*skeleton_);
    }
}

void SkeletonPlayer::wake(const std::shared_ptr<SkeletonData>& data, const std::string& skin,
                          const std::string& animation, bool loop) {
    if (!skin.empty()) {
        setSkin(data, skin);
    }
    if (!animation.empty()) {
        state(data).setAnimation(0, animation, loop);
    }
    // Zero seconds poses the skeleton without moving the tracks on.
    tick(data, 0);
}

} // namespace lk
