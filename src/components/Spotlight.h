#pragma once
// What the spotlight masks (OutMask, MaskImage, Guide_Circle) share: the touch test that lets
// touches through to the spotlit element, and the circle around it that the circular-hole
// material draws.

#include "engine/math/Vector.h"
#include "engine/render/Material.h"

#include <array>
#include <memory>

namespace lk {
class Camera;
class Canvas;
class SceneObject;
class UIRect;
} // namespace lk

namespace lumenkite::spotlight {

// Material parameters of the circular hole: the centre (x, y, 0, 0) and the radius.
inline constexpr const char* kCenter = "_Center";
inline constexpr const char* kRadius = "_Silder";

// Whether a mask takes a touch at `screenPoint`: always, unless it lets touches pierce and the
// point lies inside the target as seen from `eventCamera`.
bool maskTakesTouch(bool canPierce, const lk::UIRect* target, lk::Vec2 screenPoint,
                    const lk::Camera* eventCamera);

// `world`'s x and y taken as a screen point, in the local space of the canvas's rectangle as seen
// through the main camera; (0, 0) when there is no such point.
lk::Vec2 worldToCanvasPos(const lk::Canvas& canvas, lk::Vec3 world);

// The circle state of a circular mask.
struct Circle {
    std::shared_ptr<lk::Material>& material;
    float& diameter; // the radius through the target's corners, in canvas units
    std::array<lk::Vec3, 4>& corners;
};

// Computes the circle through `target`'s corners and feeds it, with the target's world position
// as the centre, to the material of the first image on `imageOwner`. Reports (and stops) when the
// target is under no canvas, there is no image, or the image has only the shared default
// material, which every graphic without its own draws with.
void refreshCircle(const lk::UIRect& target, const lk::SceneObject& imageOwner, Circle circle);

} // namespace lumenkite::spotlight
