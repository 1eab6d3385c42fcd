/*
 * Evaluates keyframe curves and writes the values to a transform; a curve without keys yields no
 * value, so its setter is not called.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/scene/Transform.h"

#include <algorithm>

namespace lk {

std::optional<Vec3> Curve3::evaluate(float time) const {
    if (keys.empty()) {
        return std::nullopt;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // The early returns leave `time` strictly between the first and last key, so `after` is
    // neither begin nor end and both neighbours exist. Keys at 1 and 3 with time 1.5 give a share
    // of 0.25.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe3& k) { return t < k.time; });
    const Keyframe3& b = *after;
    const Keyframe3& a = *(after - 1);
    float span = b.time - a.time;
    float share = span > 0 ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * share;
}

// Empty curves count as 0, so the longest curve decides.
float AnimationClip::length() const {
    return std::max({localPosition.endTime(), localScale.endTime(), localEulerAngles.endTime()});
}

void AnimationClip::sample(Transform& target, float time) const {
    if (auto p = localPosition.evaluate(time)) {
        target.setLocalPosition(*p);
    }
    if (auto s = localScale.evaluate(time)) {
        target.setLocalScale(*s);
    }
    if (auto r = localEulerAngles.evaluate(time)) {
        target.setLocalEulerAngles(*r);
    }
}

} // namespace lk
