#pragma once
// A position shake: the transform's local position (or rotation, or scale) jumps between random
// offsets around where it was when the shake started, and is back there exactly at the end.
//
// The shake makes round(vibrato * duration) offsets (at least one) and visits them at an even
// pace, from the start position and back to it. Each offset lies in the box of half-sizes
// `strength` around the start, and so does every point on the way. Each offset points roughly
// away from the previous one: its direction is the opposite of the previous direction, turned by
// up to `randomness` degrees. With fadeOut the offsets shrink linearly to 1/count of the
// strength. When the strength has no z part the shake stays in its xy plane. The ease (Linear
// unless set) maps time to the way along this path. Random numbers come from
// Tweens::random(), so a seeded run repeats.

#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace lk {

class Transform;

TweenPtr shakePosition(Transform& target, float duration, Vec3 strength, int vibrato = 10,
                       float randomness = 90, bool snapping = false, bool fadeOut = true);
// The same shake on the local Euler angles (strength in degrees) and on the local scale.
TweenPtr shakeRotation(Transform& target, float duration, Vec3 strength, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);
TweenPtr shakeScale(Transform& target, float duration, Vec3 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
// The same strength on every axis.
TweenPtr shakePosition(Transform& target, float duration, float strength, int vibrato = 10,
                       float randomness = 90, bool snapping = false, bool fadeOut = true);

} // namespace lk
