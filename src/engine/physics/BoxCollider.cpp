#include "engine/physics/BoxCollider.h"

#include "engine/scene/Transform.h"

#include <cmath>
#include <limits>
#include <utility>

namespace lk {

namespace {

float& axis(Vec3& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}
float axis(const Vec3& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};

// The transform's world position, rotation and scale, composed exactly as Transform composes
// them (the parent's scale applies before its rotation), in one walk up the hierarchy where
// Transform::position() alone walks the rest of the chain again at every level.
WorldPose worldPose(const Transform& t) {
    const Transform* parent = t.parent();
    if (parent == nullptr) {
        return {t.localPosition(), t.localRotation(), t.localScale()};
    }
    WorldPose p = worldPose(*parent);
    return {p.position + p.rotation.rotate(scale(p.scale, t.localPosition())),
            p.rotation * t.localRotation(), scale(p.scale, t.localScale())};
}

} // namespace

std::optional<RayEntry> BoxCollider::intersect(const Ray& ray, float maxDistance) const {
    const Transform* t = transform();
    if (t == nullptr) {
        return std::nullopt;
    }
    // The object's transform is affine, so a point at distance d along the world ray maps to
    // the point at parameter d along the local ray: entry parameters found in local space are
    // world distances.
    WorldPose pose = worldPose(*t);
    Vec3 position = pose.position;
    Quat toLocal = pose.rotation.inverse();
    Vec3 lossy = pose.scale;
    if (lossy.x == 0 || lossy.y == 0 || lossy.z == 0) {
        return std::nullopt; // squashed flat by its transform: nothing to hit
    }
    Vec3 origin = toLocal.rotate(ray.origin - position);
    Vec3 direction = toLocal.rotate(ray.direction);
    origin = {origin.x / lossy.x, origin.y / lossy.y, origin.z / lossy.z};
    direction = {direction.x / lossy.x, direction.y / lossy.y, direction.z / lossy.z};

    Vec3 half = size * 0.5f;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        float lo = axis(center, i) - std::abs(axis(half, i));
        float hi = axis(center, i) + std::abs(axis(half, i));
        float o = axis(origin, i);
        float d = axis(direction, i);
        if (d == 0) {
            if (o < lo || o > hi) {
                return std::nullopt; // parallel to this slab and outside it
            }
            continue;
        }
        float tLo = (lo - o) / d;
        float tHi = (hi - o) / d;
        float sign = -1; // entering through the low face: the normal points down the axis
        if (tLo > tHi) {
            std::swap(tLo, tHi);
            sign = 1;
        }
        if (tLo > enter) {
            enter = tLo;
            enterAxis = i;
            enterSign = sign;
        }
        exit = std::min(exit, tHi);
        if (enter > exit) {
            return std::nullopt;
        }
    }
    // Starting inside (or on no axis at all) means the ray enters nothing.
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) {
        return std::nullopt;
    }

    // The face normal in world space: a local normal n maps to R * (n / s), the inverse
    // transpose of the rotation-and-scale part.
    Vec3 localNormal;
    axis(localNormal, enterAxis) = enterSign / axis(lossy, enterAxis);
    return RayEntry{enter, Ray::unit(pose.rotation.rotate(localNormal))};
}

} // namespace lk
