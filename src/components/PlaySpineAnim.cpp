#include "components/PlaySpineAnim.h"

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

namespace lumenkite {

void PlaySpineAnim::start() {
    lk::SkeletonAnimation* skeleton = spine.get();
    if (skeleton == nullptr) {
        lk::log::warning("PlaySpineAnim on '{}': no skeleton set; animation '{}' is not played",
                         sceneObject()->name(), anim);
        return;
    }
    // An unknown name is reported by the animation state, which keeps the track as it was.
    skeleton->state().setAnimation(0, anim, true);
}

} // namespace lumenkite
