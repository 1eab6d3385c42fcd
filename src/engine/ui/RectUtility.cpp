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

} // namespace

Vec2 screenSize() {
    if (const app::Application* a = app::Application::current()) {
        app::ScreenSize s = a->screenSize();
        if (s.width > 0 && s.height > 0) {
            return {static_cast<float>(s.width), static_cast<float>(s.height)};
        }
    }
    return {1280, 720};
}

std::optional<Vec3> screenPointToWorldPointInRectangle(const UIRect& rect, Vec2 screen,
                                                       const Camera* camera) {
    Ray ray = rayThrough(screen, camera);
    Vec3 normal = rect.rotation().rotate({0, 0, -1});
    float facing = dot(ray.direction, normal);
    if (std::fabs(facing) < 1e-6f) {
        return std::nullopt; // the plane is edge-on to the ray
    }
    float distance = dot(rect.position() - ray.origin, normal) / facing;
    if (!(distance >= 0) || !std::isfinite(distance)) {
        return std::nullopt;
    }
    return ray.pointAt(distance);
}

std::optional<Vec2> screenPointToLocalPointInRectangle(const UIRect& rect, Vec2 screen,
                                                       const Camera* camera) {
    std::optional<Vec3> world = screenPointToWorldPointInRectangle(rect, screen, camera);
    if (!world) {
        return std::nullopt;
    }
    Vec3 scale = rect.lossyScale();
    if (scale.x == 0 || scale.y == 0) {
        return std::nullopt; // a collapsed rectangle has no local space
    }
    Vec3 local = rect.inverseTransformPoint(*world);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) {
        return std::nullopt;
    }
    return local.xy();
}

bool rectangleContainsScreenPoint(const UIRect& rect, Vec2 screen, const Camera* camera) {
    std::optional<Vec2> local = screenPointToLocalPointInRectangle(rect, screen, camera);
    return local && rect.rect().contains(*local);
}

Vec2 worldToScreenPoint(const Camera* camera, Vec3 world) {
    return camera != nullptr ? camera->worldToScreenPoint(world).xy() : world.xy();
}

Bounds calculateRelativeBounds(const Transform& root, const UIRect& child) {
    std::vector<UIRect*> rects;
    if (SceneObject* o = child.sceneObject()) {
        o->getComponentsInChildren(rects, false);
    }
    if (rects.empty()) {
        return {};
    }
    Vec3 lo{INFINITY, INFINITY, INFINITY};
    Vec3 hi{-INFINITY, -INFINITY, -INFINITY};
    for (const UIRect* r : rects) {
        for (Vec3 corner : r->worldCorners()) {
            Vec3 p = root.inverseTransformPoint(corner);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    return {lo, hi};
}

} // namespace lk
