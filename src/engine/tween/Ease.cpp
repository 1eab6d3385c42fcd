/*
 * Turns a point in a tween's time into an eased share of the way from start to end. evaluateEase
 * settles both ends itself and passes times strictly inside the duration, as a share in (0, 1), to
 * evaluateShare, which picks the curve by code. The curves work in double and the result is
 * narrowed to float once at the end. The one piece of shared state is the default ease, looked up
 * whenever Unset is evaluated, so changing it also affects tweens already running with Unset.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace lk {

namespace {

constexpr double kPi = std::numbers::pi;

// Must never hold Unset: evaluateShare calls itself with this value and would not return.
// setDefaultEase keeps that rule.
Ease g_defaultEase = Ease::OutQuad;

// Indexed by the numeric code, so the order must follow the Ease enum: entry 6 is OutQuad because
// OutQuad = 6.
constexpr std::array<std::string_view, kLastEaseCode + 1> kNames = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};

// The classic equations, on the share s = time / duration in (0, 1); `d` is the duration in
// seconds, which the Elastic period is measured in.
double outBounce(double s) {
    // 2.75 squared, so the first parabola reaches exactly 1 at s = 1 / 2.75. Each later arc is
    // centred on its own offset and raised so that it meets 1 where it joins the next: at s = 2 /
    // 2.75 the second gives 0.25 + 0.75.
    constexpr double k = 7.5625;
    if (s < 1 / 2.75) {
        return k * s * s;
    }
    if (s < 2 / 2.75) {
        s -= 1.5 / 2.75;
        return k * s * s + 0.75;
    }
    if (s < 2.5 / 2.75) {
        s -= 2.25 / 2.75;
        return k * s * s + 0.9375;
    }
    s -= 2.625 / 2.75;
    return k * s * s + 0.984375;
}

// The phase shift of an Elastic curve: an amplitude below 1 is raised to 1, which keeps the curve
// continuous at its ends.
double elasticShift(double& amplitude, double period) {
    // The amplitude is a reference because the caller multiplies by it too. asin(1 / amplitude)
    // has no value below 1; at 1 it is a quarter turn, hence period / 4.
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    return period / (2 * kPi) * std::asin(1 / amplitude);
}

double inElastic(double s, double d, double a, double p) {
    if (p == 0) {
        p = d * 0.3;
    }
    // The shift makes the sine term equal 1 / a at s = 1, so the curve lands on 1 whatever the
    // amplitude. It must come before the return, which uses the raised amplitude.
    double shift = elasticShift(a, p);
    s -= 1;
    return -(a * std::pow(2, 10 * s) * std::sin((s * d - shift) * (2 * kPi) / p));
}

double outElastic(double s, double d, double a, double p) {
    if (p == 0) {
        p = d * 0.3;
    }
    double shift = elasticShift(a, p);
    return a * std::pow(2, -10 * s) * std::sin((s * d - shift) * (2 * kPi) / p) + 1;
}

double inOutElastic(double s, double d, double a, double p) {
    if (p == 0) {
        p = d * (0.3 * 1.5);
    }
    double shift = elasticShift(a, p);
    // u runs from -1 to 1 and both halves give 0.5 at u = 0, so they join without a jump.
    double u = s * 2 - 1;
    if (u < 0) {
        return -0.5 * (a * std::pow(2, 10 * u) * std::sin((u * d - shift) * (2 * kPi) / p));
    }
    return a * std::pow(2, -10 * u) * std::sin((u * d - shift) * (2 * kPi) / p) * 0.5 + 1;
}

// A flash reaches the end value `reaches` times. It is a triangle wave over 2 * reaches - 1
// half-swings (0 at even swing boundaries, 1 at odd ones, so it ends on 1), whose dips back
// towards the start are scaled by the envelope (1 - s)^decay: decay 0 returns all the way to the
// start every time, larger decays settle on the end value sooner.
double flash(double s, double reaches, double decay) {
    // The default 1.70158 rounds to 2 reaches, hence 3 swings: without decay the result is 1 at s
    // = 1/3, 0 at 2/3 and 1 at the end. With decay 1 the dip at 2/3 stops at 1 - 1/3, about 0.67.
    // The signs of both parameters are ignored.
    double n = std::max(1.0, std::round(std::abs(reaches)));
    double swings = 2 * n - 1;
    double u = s * swings;
    double k = std::floor(u);
    double f = u - k;
    double triangle = static_cast<long long>(k) % 2 == 0 ? f : 1 - f;
    double envelope = decay == 0 ? 1.0 : std::pow(1 - s, std::abs(decay));
    return 1 - (1 - triangle) * envelope;
}

double inOutQuad(double s) {
    return s < 0.5 ? 2 * s * s : 1 - 2 * (1 - s) * (1 - s);
}

// Expects s strictly between 0 and 1. Some curves miss their ends slightly, such as InExpo, which
// is 2^-10 at s = 0; evaluateEase hides that by returning the ends itself.
double evaluateShare(Ease ease, double s, double d, double a, double p) {
    switch (ease) {
    case Ease::Unset:
        return evaluateShare(g_defaultEase, s, d, a, p);
    case Ease::Linear:
        return s;
    case Ease::InSine:
        return 1 - std::cos(s * kPi / 2);
    case Ease::OutSine:
        return std::sin(s * kPi / 2);
    case Ease::InOutSine:
        return -0.5 * (std::cos(kPi * s) - 1);
    case Ease::InQuad:
        return s * s;
    case Ease::OutQuad:
        return -s * (s - 2);
    case Ease::InOutQuad:
        return inOutQuad(s);
    case Ease::InCubic:
        return s * s * s;
    case Ease::OutCubic: {
        double u = s - 1;
        return u * u * u + 1;
    }
    case Ease::InOutCubic: {
        double u = s * 2;
        if (u < 1) {
            return 0.5 * u * u * u;
        }
        // Moves the second half to -1..0 so that it mirrors the first: s = 0.75 gives u = -0.5 and
        // 0.5 * (-0.125 + 2) = 0.9375. The other InOut power curves do the same.
        u -= 2;
        return 0.5 * (u * u * u + 2);
    }
    case Ease::InQuart:
        return s * s * s * s;
    case Ease::OutQuart: {
        double u = s - 1;
        return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
        double u = s * 2;
        if (u < 1) {
            return 0.5 * u * u * u * u;
        }
        u -= 2;
        return -0.5 * (u * u * u * u - 2);
    }
    case Ease::InQuint:
        return s * s * s * s * s;
    case Ease::OutQuint: {
        double u = s - 1;
        return u * u * u * u * u + 1;
    }
    case Ease::InOutQuint: {
        double u = s * 2;
        if (u < 1) {
            return 0.5 * u * u * u * u * u;
        }
        u -= 2;
        return 0.5 * (u * u * u * u * u + 2);
    }
    case Ease::InExpo:
        return std::pow(2, 10 * (s - 1));
    case Ease::OutExpo:
        return 1 - std::pow(2, -10 * s);
    case Ease::InOutExpo: {
        double u = s * 2;
        if (u < 1) {
            return 0.5 * std::pow(2, 10 * (u - 1));
        }
        return 0.5 * (2 - std::pow(2, -10 * (u - 1)));
    }
    case Ease::InCirc:
        return 1 - std::sqrt(1 - s * s);
    case Ease::OutCirc: {
        double u = s - 1;
        return std::sqrt(1 - u * u);
    }
    case Ease::InOutCirc: {
        double u = s * 2;
        if (u < 1) {
            return -0.5 * (std::sqrt(1 - u * u) - 1);
        }
        u -= 2;
        return 0.5 * (std::sqrt(1 - u * u) + 1);
    }
    case Ease::InElastic:
        return inElastic(s, d, a, p);
    case Ease::OutElastic:
        return outElastic(s, d, a, p);
    case Ease::InOutElastic:
        return inOutElastic(s, d, a, p);
    case Ease::InBack:
        // Negative while s < a / (a + 1), which is the pull back before the start: with a =
        // 1.70158, s = 0.5 gives about -0.088.
        return s * s * ((a + 1) * s - a);
    case Ease::OutBack: {
        double u = s - 1;
        return u * u * ((a + 1) * u + a) + 1;
    }
    case Ease::InOutBack: {
        // Each half covers half the distance, so the overshoot is enlarged to stay noticeable;
        // 1.70158 becomes about 2.59.
        double o = a * 1.525;
        double u = s * 2;
        if (u < 1) {
            return 0.5 * (u * u * ((o + 1) * u - o));
        }
        u -= 2;
        return 0.5 * (u * u * ((o + 1) * u + o) + 2);
    }
    case Ease::InBounce:
        // OutBounce turned around in both time and value. InOutBounce plays this in its first half
        // and OutBounce in its second, meeting at 0.5.
        return 1 - outBounce(1 - s);
    case Ease::OutBounce:
        return outBounce(s);
    case Ease::InOutBounce:
        return s < 0.5 ? (1 - outBounce(1 - 2 * s)) * 0.5 : outBounce(2 * s - 1) * 0.5 + 0.5;
    case Ease::Flash:
        return flash(s, a, p);
    case Ease::InFlash:
        // The share is eased before the flash, so the decay envelope follows the warped time as
        // well.
        return flash(s * s, a, p);
    case Ease::OutFlash:
        return flash(1 - (1 - s) * (1 - s), a, p);
    case Ease::InOutFlash:
        return flash(inOutQuad(s), a, p);
    }
    // Reached by an Ease value outside the enumerators, which then behaves as Linear.
    return s;
}

} // namespace

Ease easeFromCode(int code) {
    return code >= 0 && code <= kLastEaseCode ? static_cast<Ease>(code) : Ease::Unset;
}

std::string_view easeName(Ease ease) {
    // A negative code wraps to a huge unsigned value, so the single bound check covers both sides.
    auto code = static_cast<std::size_t>(ease);
    return code < kNames.size() ? kNames[code] : std::string_view("Unknown");
}

void setDefaultEase(Ease ease) {
    g_defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease;
}

Ease defaultEase() {
    return g_defaultEase;
}

float evaluateEase(Ease ease, float time, float duration, float overshootOrAmplitude,
                   float period) {
    // A zero duration at time 0 skips this and returns 1 below, so an instant tween is at its end
    // at once and the division is not reached.
    if (time <= 0 && duration > 0) {
        return 0;
    }
    if (time >= duration) {
        return 1;
    }
    return static_cast<float>(evaluateShare(ease, static_cast<double>(time) / duration, duration,
                                            overshootOrAmplitude, period));
}

} // namespace lk
