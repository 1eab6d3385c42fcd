#pragma once
// A skeleton placed in a scene: its data, the animation state that plays it, and the animation
// it starts with. The state advances by the frame's game time times `timeScale`.
//
// The state follows the `skeletonData` field: whenever the field names other data than the state
// plays (set in a file, by a copy or by code), the state takes the new data with cleared tracks
// the next time it is asked for or updated.

#include "engine/scene/Behaviour.h"
#include "engine/skeletal/AnimationState.h"
#include "engine/skeletal/SkeletonData.h"

#include <memory>
#include <string>

namespace lk {

class SkeletonAnimation : public Behaviour {
    LK_CLASS(SkeletonAnimation, Behaviour)
public:
    SkeletonAnimation() = default;

    std::shared_ptr<SkeletonData> skeletonData;
    // Set on track 0 when the component wakes; empty for none.
    std::string animationName;
    bool loop = true;
    float timeScale = 1;

    AnimationState& state();

    void awake() override;
    void update() override;

    static void describe(TypeBuilder<SkeletonAnimation>& t) {
        t.field("skeletonData", &SkeletonAnimation::skeletonData)
            .field("animationName", &SkeletonAnimation::animationName)
            .field("loop", &SkeletonAnimation::loop)
            .field("timeScale", &SkeletonAnimation::timeScale);
    }

private:
    AnimationState state_;
};

} // namespace lk
