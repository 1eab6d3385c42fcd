#pragma once
// A legacy animation clip: keyframed curves of a transform's local position, scale and Euler
// rotation, sampled by time. Between keys the value is interpolated linearly; before the first
// key it is the first key's value, after the last the last key's. An empty curve leaves that
// part of the transform alone.

#include "engine/math/Vector.h"
#include "engine/reflect/TypeOf.h"

#include <optional>
#include <string>
#include <vector>

namespace lk {

struct Keyframe3 {
    LK_RECORD(Keyframe3)
    float time = 0;
    Vec3 value;

    static void describe(TypeBuilder<Keyframe3>& t) {
        t.field("time", &Keyframe3::time).field("value", &Keyframe3::value);
    }
};

// Keys in ascending time.
struct Curve3 {
    LK_RECORD(Curve3)
    std::vector<Keyframe3> keys;

    bool empty() const { return keys.empty(); }
    float endTime() const { return keys.empty() ? 0 : keys.back().time; }
    // None for an empty curve.
    std::optional<Vec3> evaluate(float time) const;

    static void describe(TypeBuilder<Curve3>& t) { t.field("keys", &Curve3::keys); }
};

class Transform;

struct AnimationClip {
    LK_RECORD(AnimationClip)
    std::string name;
    bool loop = false;
    Curve3 localPosition;
    Curve3 localScale;
    Curve3 localEulerAngles;

    // The time of the clip's last key.
    float length() const;
    // Poses `target` at `time` (seconds into the clip).
    void sample(Transform& target, float time) const;

    static void describe(TypeBuilder<AnimationClip>& t) {
        t.field("name", &AnimationClip::name)
            .field("loop", &AnimationClip::loop)
            .field("localPosition", &AnimationClip::localPosition)
            .field("localScale", &AnimationClip::localScale)
            .field("localEulerAngles", &AnimationClip::localEulerAngles);
    }
};

} // namespace lk
