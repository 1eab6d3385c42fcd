/*
 * Decides whether a mask keeps a touch, and computes the circle that a mask's material draws
 * around a target. refreshCircle finds the target's canvas, converts two corners with
 * worldToCanvasPos and writes corners, radius and material through the references in Circle. A
 * missing canvas, image or own material logs a warning and ends the call, and values written up to
 * then stay.
 */
#include "components/Spotlight.h"

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectUtility.h"

#include <optional>

namespace lumenkite::spotlight {

bool maskTakesTouch(bool canPierce, const lk::UIRect* target, lk::Vec2 screenPoint,
                    const lk::Camera* eventCamera) {
    if (!canPierce || target == nullptr) {
        return true;
    }
    return !lk::rectangleContainsScreenPoint(*target, screenPoint, eventCamera);
}

lk::Vec2 worldToCanvasPos(const lk::Canvas& canvas, lk::Vec3 world) {
    const lk::UIRect* rect = canvas.sceneObject()->uiRect();
    if (rect == nullptr) {
        return {};
    }
    std::optional<lk::Vec2> local =
        lk::screenPointToLocalPointInRectangle(*rect, world.xy(), lk::Camera::main());
    return local.value_or(lk::Vec2{});
}

void refreshCircle(const lk::UIRect& target, const lk::SceneObject& imageOwner, Circle circle) {
    const lk::Canvas* canvas = lk::canvasOf(target.sceneObject());
    if (canvas == nullptr) {
        lk::log::warning("Spotlight on '{}': the target '{}' is under no canvas", imageOwner.name(),
                         target.sceneObject()->name());
        return;
    }
    circle.corners = target.worldCorners();
    // Corners 0 and 2 are diagonally opposite, so half their distance is the radius: points (0, 0)
    // and (60, 80) are 100 apart and give 50.
    lk::Vec2 a = worldToCanvasPos(*canvas, circle.corners[0]);
    lk::Vec2 b = worldToCanvasPos(*canvas, circle.corners[2]);
    circle.diameter = (b - a).length() * 0.5f;

    const lk::Image* image = imageOwner.getComponent<lk::Image>();
    if (image == nullptr) {
        lk::log::warning("Spotlight on '{}': no image to draw the circle with", imageOwner.name());
        return;
    }
    // Stored before the check below, so the caller's field holds the default material even when
    // the circle is not fed to it.
    circle.material = image->material();
    if (circle.material == lk::Graphic::defaultMaterial()) {
        lk::log::warning("Spotlight on '{}': the image has no material of its own; the circle "
                         "is not fed to the shared default material",
                         imageOwner.name());
        return;
    }
    lk::Vec3 centre = target.position();
    circle.material->setVector(kCenter, {centre.x, centre.y, 0, 0});
    circle.material->setFloat(kRadius, circle.diameter);
}

} // namespace lumenkite::spotlight
