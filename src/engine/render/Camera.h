#pragma once
// A view into the world: where it looks from (its object's transform), how it projects
// (orthographic or perspective) and where on the screen it draws.
//
// Conventions (docs/cameras-and-physics.md):
//   - The camera looks along its local +z; local +y is up, local +x is right on the screen.
//   - Screen points are pixels with the origin at the bottom-left corner of the screen and y up;
//     their z is the distance from the camera along its view direction, in world units.
//   - Viewport points are 0..1 across the camera's pixel rectangle (0, 0 at its bottom-left),
//     with the same z.
//   - The pixel rectangle is the one set with setPixelRect, else the whole screen of the running
//     lk::app::Application, else 1280x720 (no application: tools and tests).
//   - The camera's scale plays no part.

#include "engine/math/Rect.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Behaviour.h"

#include <optional>
#include <vector>

namespace lk {

class Camera : public Behaviour {
    LK_CLASS(Camera, Behaviour)
public:
    Camera();
    ~Camera() override;

    bool orthographic = false;
    // Half the view height in world units (orthographic).
    float orthographicSize = 5;
    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0};
    // Cameras draw in increasing depth order; a deeper camera draws over the shallower ones.
    float depth = 0;
    // Marks the main camera (see main()).
    bool isMain = false;

    // The screen rectangle the camera draws into, in pixels.
    Rect pixelRect() const;
    void setPixelRect(Rect rect) { pixelRect_ = rect; }
    void resetPixelRect() { pixelRect_.reset(); }
    // Width over height of the pixel rectangle.
    float aspect() const;

    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Vec3 viewportToScreenPoint(Vec3 viewport) const;
    // A ray from the near plane through the screen point: for a perspective camera from the
    // camera's position outwards, for an orthographic one parallel to the view direction.
    Ray screenPointToRay(Vec2 screen) const;
    Ray viewportPointToRay(Vec2 viewport) const;

    // The direction the camera looks along, in world space (unit length).
    Vec3 forward() const;

    // The first camera, in creation order, that is enabled on an active object and marked
    // isMain; else the first enabled camera on an active object; else null.
    static Camera* main();
    // The cameras enabled on active objects, in drawing order (depth, then creation order).
    static std::vector<Camera*> allEnabled();

    static void describe(TypeBuilder<Camera>& t) {
        t.field("orthographic", &Camera::orthographic)
            .field("orthographicSize", &Camera::orthographicSize)
            .field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .field("backgroundColor", &Camera::backgroundColor)
            .field("depth", &Camera::depth)
            .field("isMain", &Camera::isMain);
    }

private:
    bool takesPart() const;
    // Half the view's width and height at `distance` in front of the camera.
    Vec2 halfExtentsAt(float distance) const;

    std::optional<Rect> pixelRect_;
};

} // namespace lk
