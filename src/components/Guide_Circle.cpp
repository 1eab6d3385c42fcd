/*
 * Passes the target and this component's circle values to the shared spotlight helpers, on waking
 * or when a new target is set.
 */
#include "components/Guide_Circle.h"

#include "components/Spotlight.h"
#include "engine/scene/SceneObject.h"

namespace lumenkite {

void Guide_Circle::awake() {
    if (target) {
        RefreshView();
    }
}

void Guide_Circle::SetTarget(lk::UIRect* newTarget) {
    target = newTarget;
    RefreshView();
}

// Without a target nothing is sent, so the circle drawn last stays as it was.
void Guide_Circle::RefreshView() {
    lk::UIRect* t = target.get();
    if (t == nullptr) {
        return;
    }
    spotlight::refreshCircle(*t, *sceneObject(), {material, diameter, corners});
}

lk::Vec2 Guide_Circle::WordToCanvasPos(const lk::Canvas& canvas, lk::Vec3 world) const {
    return spotlight::worldToCanvasPos(canvas, world);
}

} // namespace lumenkite
