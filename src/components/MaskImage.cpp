/*
 * Passes the circle, the coordinate conversion and the touch test on to the shared spotlight
 * functions and keeps the circle in its own fields.
 */
#include "components/MaskImage.h"

#include "components/Spotlight.h"
#include "engine/scene/SceneObject.h"

namespace lumenkite {

void MaskImage::awake() {
    Base::awake();
    if (target) {
        RefreshView();
    }
}

void MaskImage::SetTarget(lk::UIRect* newTarget) {
    target = newTarget;
    RefreshView();
}

void MaskImage::RefreshView() {
    lk::UIRect* t = target.get();
    if (t == nullptr) {
        return;
    }
    // The three fields are bound by reference, so refreshCircle writes its results straight into
    // this component.
    spotlight::refreshCircle(*t, *sceneObject(), {material, diameter, corners});
}

lk::Vec2 MaskImage::WordToCanvasPos(const lk::Canvas& canvas, lk::Vec3 world) const {
    return spotlight::worldToCanvasPos(canvas, world);
}

bool MaskImage::isRaycastLocationValid(lk::Vec2 screenPoint, const lk::Camera* eventCamera) const {
    return spotlight::maskTakesTouch(CanPierce, target.get(), screenPoint, eventCamera);
}

} // namespace lumenkite
