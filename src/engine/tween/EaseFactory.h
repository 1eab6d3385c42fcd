#pragma once
// Custom eases for Tween::setEase(EaseFunction): from a curve of keyframes, from an ease code
// with its own overshoot/amplitude and period, and stepped ("stop motion") versions of either.

#include "engine/tween/Ease.h"

#include <vector>

namespace lk {

// One key of an ease curve: at `time` the curve is `value`, arriving with slope `inTangent` and
// leaving with slope `outTangent` (value per unit of time).
struct EaseKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// The curve through `keys` (sorted by time here), cubic Hermite between neighbours: the tween's
// share of its duration runs along the curve from time 0 to the last key's time, and the curve's
// value is the eased share. Before the first key it is the first value, after the last the last
// one. No keys give Linear. Non-finite keys are dropped.
EaseFunction easeFromCurve(std::vector<EaseKey> keys);
// An ease code with its own overshoot (Back), amplitude (Elastic) or blink count (Flash), and
// period (Elastic) or decay (Flash).
EaseFunction easeWithParameters(Ease ease, float overshootOrAmplitude, float period);
// `ease` sampled `framesPerSecond` times a second: the value holds between samples.
EaseFunction stopMotionEase(int framesPerSecond, EaseFunction ease);
EaseFunction stopMotionEase(int framesPerSecond, Ease ease);

} // namespace lk
