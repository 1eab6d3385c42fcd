#pragma once
// Tweens of a transform. Each is linked to the transform: destroying its object kills the tween.
// The start value is the transform's value when the tween starts (after its delay), unless
// setRelative makes the end value an offset from it.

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

} // namespace lk
