#pragma once
// A box in the local space of its object: `center` and `size` are local units, so the box turns,
// scales and moves with the object's transform (an oriented box in world space). A size of 0
// along an axis makes a flat rectangle, which rays still hit.

#include "engine/physics/Collider.h"

namespace lk {

class BoxCollider : public Collider {
    LK_CLASS(BoxCollider, Collider)
public:
    BoxCollider() = default;

    Vec3 center;
    Vec3 size{1, 1, 1};

    std::optional<RayEntry> intersect(const Ray& ray, float maxDistance) const override;

    static void describe(TypeBuilder<BoxCollider>& t) {
        t.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
    }
};

} // namespace lk
