#pragma once
// Easing curves: how a tween's progress over its duration maps to the share of the way from its
// start value to its end value.

#include <functional>
#include <string_view>

namespace lk {

// The ease codes scripts pass as integers; the values are fixed.
enum class Ease {
    Unset = 0, // the library default (see setDefaultEase), OutQuad unless configured
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
};

inline constexpr int kLastEaseCode = 35;

// A custom ease: the share at `time` of `duration` seconds (EaseFactory.h makes them).
using EaseFunction = std::function<float(float time, float duration)>;
// The overshoot of the Back eases (and the amplitude of the Elastic ones) when none is given.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The ease for a script's integer code; Unset for a code outside 0..35.
Ease easeFromCode(int code);
std::string_view easeName(Ease ease);

// The ease that Unset stands for. Setting Unset restores OutQuad.
void setDefaultEase(Ease ease);
Ease defaultEase();

// The eased share (0 at the start, 1 at the end; Back and Elastic leave 0..1 on the way) after
// `time` of `duration` seconds. Exactly 0 at time <= 0 and exactly 1 at time >= duration.
//
// `overshootOrAmplitude`: the overshoot of Back, the amplitude of Elastic, the number of times a
// Flash reaches the end value (rounded, at least 1). `period`: the period of Elastic (0: the
// usual 0.3 of the duration, 0.45 for InOutElastic), the decay of a Flash (0: none).
float evaluateEase(Ease ease, float time, float duration,
                   float overshootOrAmplitude = kDefaultOvershoot, float period = 0);

} // namespace lk
