#pragma once
// What a skeleton component keeps for the data it shows: the animation state that plays it and
// the posed skeleton, both following the component's `skeletonData` field (a change of data,
// from a file, a copy or code, gives a new skeleton and cleared tracks the next time either is
// asked for). SkeletonAnimation (in the world) and SkeletonUIGraphic (on a canvas) share it.

#include "engine/skeletal/AnimationState.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletonData.h"

#include <memory>
#include <string>

namespace lk {

class SkeletonPlayer {
public:
    AnimationState& state(const std::shared_ptr<SkeletonData>& data);
    // The posed skeleton, or null without data.
    Skeleton* skeleton(const std::shared_ptr<SkeletonData>& data);
    // Sets the picture set now and for skeletons made later; false for an unknown skin.
    bool setSkin(const std::shared_ptr<SkeletonData>& data, const std::string& skin);
    // Moves the tracks on and poses the skeleton.
    void tick(const std::shared_ptr<SkeletonData>& data, float seconds);
    // What a component does when it wakes: its skin, its first animation on track 0, a pose.
    void wake(const std::shared_ptr<SkeletonData>& data, const std::string& skin,
              const std::string& animation, bool loop);

private:
    void follow(const std::shared_ptr<SkeletonData>& data);

    AnimationState state_;
    std::unique_ptr<Skeleton> skeleton_;
    std::string skin_;
};

} // namespace lk
