/*
 * Answers ray casts by testing the registered colliders that pass the layer and activity checks.
 * Both queries share one scan and differ in what they do with a hit: raycast keeps the best so
 * far, raycastAll collects and sorts.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/ColliderRegistry.h"

#include <algorithm>

namespace lk::physics {

namespace {

bool nearer(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) {
        return a.distance < b.distance;
    }
    return a.collider->id() < b.collider->id();
}

template <class OnHit>
void scan(const Ray& ray, float maxDistance, std::uint32_t layerMask, OnHit&& onHit) {
    // Negated so that a NaN distance is refused as well as a negative one; a zero direction is
    // what Ray::unit makes of a zero vector.
    if (ray.direction == Vec3{} || !(maxDistance >= 0)) {
        return;
    }
    for (Collider* c : ColliderRegistry::all()) {
        if (!c->onLayers(layerMask) || !c->takesPart()) {
            continue;
        }
        if (auto entry = c->intersect(ray, maxDistance)) {
            onHit(RaycastHit{c, ray.pointAt(entry->distance), entry->distance, entry->normal});
        }
    }
}

} // namespace

std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    std::optional<RaycastHit> best;
    scan(ray, maxDistance, layerMask, [&](const RaycastHit& hit) {
        if (!best || nearer(hit, *best)) {
            best = hit;
        }
    });
    return best;
}

std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    scan(ray, maxDistance, layerMask, [&](const RaycastHit& hit) { hits.push_back(hit); });
    std::sort(hits.begin(), hits.end(), nearer);
    return hits;
}

} // namespace lk::physics
