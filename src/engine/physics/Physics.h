#pragma once
// Ray casts against the colliders that take part (enabled, on an object active in a scene).
//
// A hit is where the ray enters a collider, at a distance of at most `maxDistance` from the ray's
// origin; a ray that starts inside a collider does not hit that collider. `layerMask` selects
// collider layers by bit (bit n for layer n). Hits at equal distances are ordered by the
// collider's object id, oldest first, so results never depend on registry order.

#include "engine/physics/Collider.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace lk {

class SceneObject;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    float distance = 0;
    Vec3 normal; // outward, unit length

    SceneObject* sceneObject() const { return collider->sceneObject(); }
};

namespace physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr std::uint32_t kAllLayers = ~std::uint32_t{0};

// The nearest hit, if any.
std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity,
                                  std::uint32_t layerMask = kAllLayers);
// Every hit, nearest first.
std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity,
                                   std::uint32_t layerMask = kAllLayers);

} // namespace physics
} // namespace lk
