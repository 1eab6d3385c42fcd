#pragma once
// Geometry between screen points and UI rectangles.
//
// A screen point becomes a point of a rectangle by casting a ray through it and meeting the
// rectangle's plane: with a camera the camera's ray; without one (screen-space overlay canvases,
// whose world units are screen pixels) a ray straight along +z. Points that the ray cannot reach
// (the plane is edge-on or behind the ray) have no local point and are never inside.

#include "engine/math/Vector.h"

#include <optional>

namespace lk {

class Camera;
class Transform;
class UIRect;
struct WorldFrame;

// An axis-aligned box by its corners.
struct Bounds {
    Vec3 min;
    Vec3 max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
};

// Where a screen point's ray meets a rectangle's plane, in world space and in the rectangle's
// local space (relative to its pivot).
struct RectPoint {
    Vec3 world;
    Vec2 local;
};
// Nothing when the ray misses the plane or the rectangle is collapsed (a zero scale).
std::optional<RectPoint> screenPointToRectanglePoint(const UIRect& rect, Vec2 screen,
                                                     const Camera* camera);
// The same for a rectangle whose world frame the caller already knows (hit-testing keeps the
// frames of every graphic between changes).
std::optional<RectPoint> screenPointToRectanglePoint(const WorldFrame& frame, Vec2 screen,
                                                     const Camera* camera);

// The screen size in pixels: the running application's, else 1280x720 (tools and tests).
Vec2 screenSize();

// Where the ray through `screen` meets the plane of `rect`, in world space.
std::optional<Vec3> screenPointToWorldPointInRectangle(const UIRect& rect, Vec2 screen,
                                                       const Camera* camera);
// The same point in `rect`'s local space (relative to its pivot).
std::optional<Vec2> screenPointToLocalPointInRectangle(const UIRect& rect, Vec2 screen,
                                                       const Camera* camera);
// Whether the screen point falls inside `rect` (edges included).
bool rectangleContainsScreenPoint(const UIRect& rect, Vec2 screen, const Camera* camera);
// A world point on the screen: through the camera, or its x and y as pixels without one.
Vec2 worldToScreenPoint(const Camera* camera, Vec3 world);

// The box, in `root`'s local space, that encloses `child`'s rectangle and the rectangles of its
// active descendants. A zero box when `child` is inactive.
Bounds calculateRelativeBounds(const Transform& root, const UIRect& child);

} // namespace lk
