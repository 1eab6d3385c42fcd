/*
 * Keeps a list of the existing cameras and converts points between world, viewport and screen
 * space. A world point is first moved into the camera's local space, then divided by the view
 * extents from halfExtentsAt, then scaled to pixelRect; the way back undoes these steps in
 * reverse. main() and allEnabled() pick from the list through takesPart().
 */
#include "engine/render/Camera.h"

#include "engine/app/Application.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lk {

namespace {

// Every camera that exists, in creation order. Main thread only.
std::vector<Camera*>& cameras() {
    // Created by the first camera's constructor, so it also outlives cameras with static storage.
    static std::vector<Camera*> list;
    return list;
}

constexpr Rect kFallbackScreen{0, 0, 1280, 720};

} // namespace

Camera::Camera() {
    cameras().push_back(this);
}

Camera::~Camera() {
    auto& list = cameras();
    // Relies on the constructor having added this camera, since erasing end() is undefined. erase
    // keeps the others in creation order.
    list.erase(std::find(list.begin(), list.end(), this));
}

bool Camera::takesPart() const {
    const SceneObject* owner = sceneObject();
    return enabled() && !isDestroying() && owner != nullptr && owner->activeInHierarchy() &&
           !owner->isDestroying();
}

Rect Camera::pixelRect() const {
    if (pixelRect_) {
        return *pixelRect_;
    }
    if (const app::Application* app = app::Application::current()) {
        app::ScreenSize s = app->screenSize();
        // A screen without area, say 0 by 600, falls through to the fallback so that later
        // divisions by its size stay finite.
        if (s.width > 0 && s.height > 0) {
            return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
        }
    }
    return kFallbackScreen;
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height != 0 ? r.width / r.height : 1;
}

Vec3 Camera::forward() const {
    const Transform* t = transform();
    return t != nullptr ? t->rotation().rotate({0, 0, 1}) : Vec3{0, 0, 1};
}

Vec2 Camera::halfExtentsAt(float distance) const {
    // With a field of view of 60 degrees and distance 10 the half height is 10 * tan(30°), about
    // 5.77. An orthographic view ignores the distance.
    float halfHeight =
        orthographic ? orthographicSize
                     : distance * std::tan(fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    return {halfHeight * aspect(), halfHeight};
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Transform* t = transform();
    Vec3 local = world;
    if (t != nullptr) {
        local = t->rotation().inverse().rotate(world - t->position());
    }
    // For a perspective camera the extents grow with the distance; a point on the camera plane
    // (z = 0) has no projection and comes out infinite.
    Vec2 half = halfExtentsAt(local.z);
    // Behind a perspective camera z and the extents are negative, so x and y come out mirrored;
    // check z before using them.
    return {0.5f + local.x / (2 * half.x), 0.5f + local.y / (2 * half.y), local.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    Vec2 half = halfExtentsAt(viewport.z);
    // Maps 0..1 to -1..1, so viewport x 0.75 lies half of half.x to the right.
    Vec3 local{(viewport.x * 2 - 1) * half.x, (viewport.y * 2 - 1) * half.y, viewport.z};
    const Transform* t = transform();
    return t != nullptr ? t->position() + t->rotation().rotate(local) : local;
}

Vec3 Camera::screenToViewportPoint(Vec3 screen) const {
    Rect r = pixelRect();
    // The rectangle needs a non-zero width and height. With x 640 and width 640, screen x 960
    // gives 0.5.
    return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

Ray Camera::viewportPointToRay(Vec2 viewport) const {
    Vec3 onNear = viewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) {
        return {onNear, forward()};
    }
    const Transform* t = transform();
    Vec3 eye = t != nullptr ? t->position() : Vec3{};
    // The near plane must not be at 0 here, or both points coincide and the direction is zero. The
    // difference is not normalised here.
    return {onNear, onNear - eye};
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    Vec3 viewport = screenToViewportPoint({screen.x, screen.y, 0});
    return viewportPointToRay(viewport.xy());
}

Camera* Camera::main() {
    Camera* firstEnabled = nullptr;
    for (Camera* c : cameras()) {
        if (!c->takesPart()) {
            continue;
        }
        if (c->isMain) {
            return c;
        }
        if (firstEnabled == nullptr) {
            firstEnabled = c;
        }
    }
    return firstEnabled;
}

std::vector<Camera*> Camera::allEnabled() {
    std::vector<Camera*> out;
    for (Camera* c : cameras()) {
        if (c->takesPart()) {
            out.push_back(c);
        }
    }
    // Stable, so cameras of equal depth keep their creation order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

} // namespace lk
