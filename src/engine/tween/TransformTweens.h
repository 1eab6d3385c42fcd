#pragma once
// Tweens of a transform. Each is linked to the transform: destroying its object kills the tween.
// The start value is the transform's value when the tween starts (after its delay), unless
// setRelative makes the end value an offset from it or setFrom swaps the ends.

#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace lk {

class Transform;

// How a rotation tween goes from the start angles to the end angles.
enum class RotateMode {
    Shortest,  // each Euler angle turns the short way round (at most 180 degrees)
    Beyond360, // the Euler angles are interpolated as given: 0 to 720 turns twice
};

// World position, all axes or one (the other axes are left as they are every frame).
TweenPtr tweenPosition(Transform& target, Vec3 end, float duration);
TweenPtr tweenPositionX(Transform& target, float end, float duration);
TweenPtr tweenPositionY(Transform& target, float end, float duration);
TweenPtr tweenPositionZ(Transform& target, float end, float duration);
TweenPtr tweenLocalPosition(Transform& target, Vec3 end, float duration);
TweenPtr tweenLocalScale(Transform& target, Vec3 end, float duration);
// World and local rotation, as Euler angles in degrees.
TweenPtr tweenRotation(Transform& target, Vec3 endEuler, float duration,
                       RotateMode mode = RotateMode::Shortest);
TweenPtr tweenLocalRotation(Transform& target, Vec3 endEuler, float duration,
                            RotateMode mode = RotateMode::Shortest);

// A punch: the local position (scale, Euler angles) swings `vibrato` half-waves along `punch`
// around where it was, shrinking to nothing, and ends exactly there. Half-waves backwards,
// past the start, reach `elasticity` (0..1) of the forward ones. Linear unless an ease is set.
// With s the share of the duration: offset(s) = punch * (1 - s) * w(s), where
// w(s) = sin(pi * vibrato * s), scaled by elasticity where negative.
TweenPtr punchPosition(Transform& target, Vec3 punch, float duration, int vibrato = 10,
                       float elasticity = 1);
TweenPtr punchScale(Transform& target, Vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1);
TweenPtr punchRotation(Transform& target, Vec3 punch, float duration, int vibrato = 10,
                       float elasticity = 1);

} // namespace lk
