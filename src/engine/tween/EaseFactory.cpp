/*
 * Builds ease functions that own what they need: each returned closure captures its keys or
 * parameters by value. easeFromCurve cleans and sorts the keys once, so that each call is just a
 * search and one cubic; the stop motion versions wrap another ease and round its time down.
 */
#include "engine/tween/EaseFactory.h"

#include <algorithm>
#include <cmath>

namespace lk {

namespace {

// The curve at `t`, keys sorted by time.
float evaluateCurve(const std::vector<EaseKey>& keys, float t) {
    // Needs at least one key. Past these two checks t lies strictly between the first and last
    // times, so the search below finds a key with a neighbour before it.
    if (t <= keys.front().time) {
        return keys.front().value;
    }
    if (t >= keys.back().time) {
        return keys.back().value;
    }
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const EaseKey& k) { return time < k.time; });
    const EaseKey& b = *next;
    const EaseKey& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0) {
        return b.value;
    }
    float u = (t - a.time) / span;
    float u2 = u * u;
    float u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1;
    float h10 = u3 - 2 * u2 + u;
    float h01 = -2 * u3 + 3 * u2;
    float h11 = u3 - u2;
    // Tangents are per unit of time while u covers the whole span, hence the factor span. Flat
    // keys (0, 0) and (2, 1) at t = 0.5 give u = 0.25 and 0.15625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace

EaseFunction easeFromCurve(std::vector<EaseKey> keys) {
    // Goes before the sort, since a NaN time would break its ordering.
    std::erase_if(keys, [](const EaseKey& k) {
        return !std::isfinite(k.time) || !std::isfinite(k.value) || !std::isfinite(k.inTangent) ||
               !std::isfinite(k.outTangent);
    });
    if (keys.empty()) {
        return [](float time, float duration) { return duration > 0 ? time / duration : 1.0f; };
    }
    // Stable, so keys sharing a time keep the given order and form a step.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const EaseKey& a, const EaseKey& b) { return a.time < b.time; });
    float length = keys.back().time;
    return [keys = std::move(keys), length](float time, float duration) {
        float share = duration > 0 ? time / duration : 1.0f;
        return evaluateCurve(keys, share * length);
    };
}

EaseFunction easeWithParameters(Ease ease, float overshootOrAmplitude, float period) {
    return [ease, overshootOrAmplitude, period](float time, float duration) {
        return evaluateEase(ease, time, duration, overshootOrAmplitude, period);
    };
}

EaseFunction stopMotionEase(int framesPerSecond, EaseFunction ease) {
    // At 4 frames per second, time 0.6 is held at 0.5. Rates below 1 count as 1.
    float frame = 1.0f / static_cast<float>(std::max(1, framesPerSecond));
    return [frame, ease = std::move(ease)](float time, float duration) {
        float held = std::floor(time / frame) * frame;
        return ease ? ease(held, duration) : (duration > 0 ? held / duration : 1.0f);
    };
}

EaseFunction stopMotionEase(int framesPerSecond, Ease ease) {
    return stopMotionEase(framesPerSecond, easeWithParameters(ease, kDefaultOvershoot, 0));
}

} // namespace lk
