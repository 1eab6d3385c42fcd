/*
 * Converts screen points to points on a rectangle's plane and measures rectangles in another
 * transform's space. The screen-to-rectangle functions all end in the WorldFrame overload, which
 * meets the plane with a ray and then undoes position, rotation and scale in that order; the
 * others pick the world point, the local point or a containment answer from its result. A null
 * camera means that world x and y are screen pixels.
 */
#include "engine/ui/RectUtility.h"

#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/UIRect.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lk {

namespace {

// Without a camera, rays start in front of every overlay element and run along +z.
constexpr float kOverlayRayStart = -100;

Ray rayThrough(Vec2 screen, const Camera* camera) {
    if (camera != nullptr) {
        return camera->screenPointToRay(screen);
    }
    return Ray({screen.x, screen.y, kOverlayRayStart}, {0, 0, 1});
}

// w need not be looked at: a unit quaternion with x, y and z zero has w of 1 or -1, and both mean
// no rotation.
bool isIdentity(const Quat& q) {
    return q.x == 0 && q.y == 0 && q.z == 0;
}

} // namespace

Vec2 screenSize() {
    if (const app::Application* a = app::Application::current()) {
        app::ScreenSize s = a->screenSize();
        // A size with a zero or negative side falls through to the default, so callers get
        // positive dimensions.
        if (s.width > 0 && s.height > 0) {
            return {static_cast<float>(s.width), static_cast<float>(s.height)};
        }
    }
    return {1280, 720};
}

std::optional<RectPoint> screenPointToRectanglePoint(const UIRect& rect, Vec2 screen,
                                                     const Camera* camera) {
    return screenPointToRectanglePoint(rect.worldFrame(), screen, camera);
}

std::optional<RectPoint> screenPointToRectanglePoint(const WorldFrame& f, Vec2 screen,
                                                     const Camera* camera) {
    if (f.scale.x == 0 || f.scale.y == 0) {
        return std::nullopt; // a collapsed rectangle has no local space
    }
    Ray ray = rayThrough(screen, camera);
    Vec3 normal = isIdentity(f.rotation) ? Vec3{0, 0, -1} : f.rotation.rotate({0, 0, -1});
    float facing = dot(ray.direction, normal);
    if (std::fabs(facing) < 1e-6f) {
        return std::nullopt; // the plane is edge-on to the ray
    }
    // The sign of the normal cancels out. An overlay ray starting at z -100 towards an unrotated
    // rectangle at z 0 has facing -1 and numerator -100, so the distance is 100.
    float distance = dot(f.position - ray.origin, normal) / facing;
    // Written as a negated comparison so that NaN is rejected along with negative distances.
    if (!(distance >= 0) || !std::isfinite(distance)) {
        return std::nullopt;
    }
    Vec3 world = ray.pointAt(distance);
    Vec3 v = isIdentity(f.rotation) ? world - f.position
                                    : f.rotation.inverse().rotate(world - f.position);
    // With the frame at (400, 300) and scale 2, the world point (450, 320) becomes local (25, 10).
    Vec2 local{v.x / f.scale.x, v.y / f.scale.y};
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) {
        return std::nullopt;
    }
    return RectPoint{world, local};
}

std::optional<Vec3> screenPointToWorldPointInRectangle(const UIRect& rect, Vec2 screen,
                                                       const Camera* camera) {
    std::optional<RectPoint> p = screenPointToRectanglePoint(rect, screen, camera);
    return p ? std::optional<Vec3>(p->world) : std::nullopt;
}

std::optional<Vec2> screenPointToLocalPointInRectangle(const UIRect& rect, Vec2 screen,
                                                       const Camera* camera) {
    std::optional<RectPoint> p = screenPointToRectanglePoint(rect, screen, camera);
    return p ? std::optional<Vec2>(p->local) : std::nullopt;
}

bool rectangleContainsScreenPoint(const UIRect& rect, Vec2 screen, const Camera* camera) {
    std::optional<Vec2> local = screenPointToLocalPointInRectangle(rect, screen, camera);
    return local && rect.rect().contains(*local);
}

Vec2 worldToScreenPoint(const Camera* camera, Vec3 world) {
    return camera != nullptr ? camera->worldToScreenPoint(world).xy() : world.xy();
}

Bounds calculateRelativeBounds(const Transform& root, const UIRect& child) {
    // Called every frame by masks that follow a target: the list is reused, and the root's
    // frame is worked out once.
    thread_local std::vector<UIRect*> rects;
    // Without this, a child that has no scene object would be measured by the rectangles of the
    // previous call.
    rects.clear();
    if (SceneObject* o = child.sceneObject()) {
        o->getComponentsInChildren(rects, false);
    }
    if (rects.empty()) {
        return {};
    }
    WorldFrame rootFrame = root.worldFrame();
    // Starting from infinities lets the first corner set both ends; the early return above keeps
    // them from reaching the caller.
    Vec3 lo{INFINITY, INFINITY, INFINITY};
    Vec3 hi{-INFINITY, -INFINITY, -INFINITY};
    for (const UIRect* r : rects) {
        // All corners are needed, since under rotation any of them can be the extreme one in the
        // root's space.
        for (Vec3 corner : r->worldCorners()) {
            Vec3 p = rootFrame.toLocal(corner);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    return {lo, hi};
}

} // namespace lk
