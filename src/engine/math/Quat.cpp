/*
 * Builds unit quaternions from an axis and angle or from Euler angles in degrees, reads the angles
 * back, and rotates vectors.
 */
#include "engine/math/Quat.h"

#include <cmath>
#include <numbers>

namespace lk {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float wrapDegrees(float d) {
    // fmod keeps the sign of d, so -450 gives -90 and then 270.
    d = std::fmod(d, 360.0f);
    return d < 0 ? d + 360.0f : d;
}
} // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    float len = axis.length();
    // A zero axis has no direction to divide out, so it means no rotation.
    if (len == 0) {
        return identity();
    }
    axis = axis / len;
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::fromEuler(Vec3 degrees) {
    return angleAxis(degrees.y, {0, 1, 0}) * angleAxis(degrees.x, {1, 0, 0}) *
           angleAxis(degrees.z, {0, 0, 1});
}

Vec3 Quat::toEuler() const {
    // Inverse of fromEuler's y * x * z order.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push sinX just past 1, where asin would give NaN.
    float ex = std::fabs(sinX) >= 1.0f ? std::copysign(90.0f, sinX) : std::asin(sinX) * kRadToDeg;
    float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
    float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}

Vec3 Quat::rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    // A shorter form of q * v * inverse, which holds for unit length only.
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

} // namespace lk
