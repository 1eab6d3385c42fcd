/*
 * Holds optional settings and copies the ones present onto a tween through its own setters, so
 * values get the same clamping as in a direct call. The set is only read while it is applied, so
 * one can serve many tweens, each receiving its own copy of the callbacks. Some fields count only
 * together with another.
 */
#pragma once
// A set of tween settings kept apart from any tween, to give many tweens the same ones:
//
//   lk::TweenParams bouncy;
//   bouncy.ease = lk::Ease::OutBounce;
//   bouncy.loops = 2;
//   lk::tweenPosition(t, end, 1)->setAs(bouncy)   (or bouncy.applyTo(*tween))
//
// Only the settings given a value are applied; callbacks given are set, replacing the tween's.

#include "engine/tween/Tween.h"

#include <optional>
#include <string>

namespace lk {

struct TweenParams {
    std::optional<Ease> ease;
    // Used only when `ease` is given, like `period`; in the same way `loopType` needs `loops`.
    float overshootOrAmplitude = kDefaultOvershoot;
    float period = 0;
    EaseFunction customEase;
    std::optional<int> loops;
    LoopType loopType = LoopType::Restart;
    std::optional<float> delay;
    std::optional<UpdateType> updateType;
    std::optional<bool> unscaled;
    std::optional<bool> relative;
    std::optional<bool> snapping;
    std::optional<bool> speedBased;
    std::optional<bool> autoKill;
    std::optional<float> timeScale;
    std::optional<std::string> id;
    Tween::Callback onStart;
    Tween::Callback onPlay;
    Tween::Callback onUpdate;
    Tween::Callback onStepComplete;
    Tween::Callback onComplete;
    Tween::Callback onKill;

    void applyTo(Tween& tween) const {
        // A custom curve wins over an ease code; setting the code after it would clear the curve.
        if (customEase) {
            tween.setEase(customEase);
        } else if (ease) {
            tween.setEase(*ease, overshootOrAmplitude, period);
        }
        if (loops) {
            tween.setLoops(*loops, loopType);
        }
        if (delay) {
            tween.setDelay(*delay);
        }
        if (updateType) {
            // setUpdate() also writes the unscaled flag, so without a value here the tween's
            // present one is passed back in to keep it.
            tween.setUpdate(*updateType, unscaled.value_or(tween.usesUnscaledTime()));
        } else if (unscaled) {
            tween.setUnscaledTime(*unscaled);
        }
        if (relative) {
            tween.setRelative(*relative);
        }
        if (snapping) {
            tween.setSnapping(*snapping);
        }
        if (speedBased) {
            tween.setSpeedBased(*speedBased);
        }
        if (autoKill) {
            tween.setAutoKill(*autoKill);
        }
        if (timeScale) {
            tween.setTimeScale(*timeScale);
        }
        if (id) {
            tween.setId(*id);
        }
        setIf(tween, onStart, &Tween::onStart);
        setIf(tween, onPlay, &Tween::onPlay);
        setIf(tween, onUpdate, &Tween::onUpdate);
        setIf(tween, onStepComplete, &Tween::onStepComplete);
        setIf(tween, onComplete, &Tween::onComplete);
        setIf(tween, onKill, &Tween::onKill);
    }

private:
    static void setIf(Tween& tween, const Tween::Callback& callback,
                      Tween& (Tween::*setter)(Tween::Callback)) {
        // An empty callback would clear the one the tween has, so it is skipped.
        if (callback) {
            (tween.*setter)(callback);
        }
    }
};

} // namespace lk
