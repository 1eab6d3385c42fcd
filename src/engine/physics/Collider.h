#pragma once
// The base of the shapes ray casts test against.
//
// Every collider that exists is kept in a registry (ColliderRegistry.h) from construction to
// destruction, so a ray cast scans a flat list instead of walking scenes. A collider takes part
// while it is enabled and its object is active in a scene.

#include "engine/physics/Ray.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <optional>

namespace lk {

// Where a ray enters a shape: the distance along the ray and the outward surface normal there.
struct RayEntry {
    float distance = 0;
    Vec3 normal;
};

class Collider : public Behaviour {
    LK_CLASS(Collider, Behaviour)
public:
    Collider();
    ~Collider() override;

    // The collision layer, 0..31; a ray cast's layer mask selects layers by bit.
    int layer = 0;

    // Enabled, on an object that is active in a scene.
    bool takesPart() const;
    bool onLayers(std::uint32_t layerMask) const {
        return layer >= 0 && layer < 32 && (layerMask >> layer & 1u) != 0;
    }

    // Where `ray` enters this shape at a distance of at most `maxDistance`; nothing when it
    // misses or starts inside the shape.
    virtual std::optional<RayEntry> intersect(const Ray& ray, float maxDistance) const = 0;

    static void describe(TypeBuilder<Collider>& t) { t.field("layer", &Collider::layer); }

private:
    friend class ColliderRegistry;
    std::size_t registryIndex_ = 0;
};

} // namespace lk
