#pragma once
// A half-line: an origin and a direction of unit length.

#include "engine/math/Vector.h"

namespace lk {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};

    constexpr Ray() = default;
    // The direction is normalised, so that distances along the ray are world distances.
    Ray(Vec3 origin_, Vec3 direction_) : origin(origin_), direction(unit(direction_)) {}

    // `v` scaled to unit length; the zero vector stays zero.
    static Vec3 unit(Vec3 v) {
        float length = v.length();
        return length > 0 ? v / length : Vec3{};
    }

    constexpr Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

} // namespace lk
