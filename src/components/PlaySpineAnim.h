#pragma once
// Starts one looping animation on track 0 of a skeleton when its object starts.

#include "engine/object/Handle.h"
#include "engine/scene/Behaviour.h"
#include "engine/skeletal/SkeletonAnimation.h"

#include <string>

namespace lumenkite {

class PlaySpineAnim : public lk::Behaviour {
    LK_CLASS(PlaySpineAnim, lk::Behaviour)
public:
    lk::Handle<lk::SkeletonAnimation> spine;
    std::string anim;

    void start() override;

    static void describe(lk::TypeBuilder<PlaySpineAnim>& t) {
        t.field("spine", &PlaySpineAnim::spine).field("anim", &PlaySpineAnim::anim);
    }
};

} // namespace lumenkite
