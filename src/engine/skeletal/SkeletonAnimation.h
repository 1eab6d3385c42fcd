#pragma once
// A skeleton placed in a scene and drawn in the world, through the main camera: its data, the
// animation state that plays it, the picture set (skin) and the animation it starts with. The
// state advances by the frame's game time times `timeScale`; the pose is worked out every frame.
// Skeleton space is the object's local xy plane (one unit a pixel of the pictures: scale the
// transform to size it). World skeletons are drawn after line renderers, by sorting order.
//
// The state follows the `skeletonData` field (SkeletonPlayer.h).

#include "engine/render/Renderer.h"
#include "engine/skeletal/SkeletonPlayer.h"

#include <memory>
#include <string>

namespace lk {

class SkeletonAnimation : public Renderer {
    LK_CLASS(SkeletonAnimation, Renderer)
public:
    SkeletonAnimation() = default;

    std::shared_ptr<SkeletonData> skeletonData;
    // Set on track 0 when the component wakes; empty for none.
    std::string animationName;
    bool loop = true;
    float timeScale = 1;
    // The picture set shown from the start; empty for the default one.
    std::string skin;

    AnimationState& state() { return player_.state(skeletonData); }
    // The posed skeleton, or null without data.
    Skeleton* skeleton() { return player_.skeleton(skeletonData); }
    const Skeleton* skeleton() const { return const_cast<SkeletonAnimation*>(this)->skeleton(); }
    // Changes the picture set; false (nothing changes) for an unknown one.
    bool setSkin(const std::string& name);

    void awake() override;
    void update() override;

    static void describe(TypeBuilder<SkeletonAnimation>& t) {
        t.field("skeletonData", &SkeletonAnimation::skeletonData)
            .field("animationName", &SkeletonAnimation::animationName)
            .field("loop", &SkeletonAnimation::loop)
            .field("timeScale", &SkeletonAnimation::timeScale)
            .field("skin", &SkeletonAnimation::skin);
    }

private:
    SkeletonPlayer player_;
};

} // namespace lk
