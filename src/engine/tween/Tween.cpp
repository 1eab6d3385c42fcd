/*
 * Turns elapsed time into values on the target. advance() uses up the delay, has the start values
 * read once, runs a due onPlay and moves the place, either by a short path inside the cycle or
 * through moveTo(), which walks over cycle ends. renderTime() then eases the place into a share
 * and hands it to the subclass. A callback can kill the tween or destroy its target, so call()
 * reports whether the tween still lives and callers stop if not.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lk {

TweenDefaults& tweenDefaults() {
    static TweenDefaults defaults;
    return defaults;
}

Tween::Tween(float duration) : duration_(std::isfinite(duration) ? std::max(0.0f, duration) : 0) {
    const TweenDefaults& d = tweenDefaults();
    playing_ = d.autoPlay == AutoPlay::All || d.autoPlay == AutoPlay::AutoPlayTweeners;
    playPending_ = playing_;
    autoKill_ = d.autoKill;
    loopType_ = d.loopType;
    updateType_ = d.updateType;
    unscaled_ = d.unscaled;
}

Tween& Tween::setEase(Ease ease, float overshootOrAmplitude, float period) {
    ease_ = ease;
    overshoot_ = overshootOrAmplitude;
    period_ = period;
    // shareAt() prefers a custom curve to the ease code, so one set earlier has to go or the new
    // ease would have no effect.
    if (extras_) {
        extras_->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::setEase(EaseFunction ease) {
    extras().customEase = std::move(ease);
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    delay_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    // After the start a new delay counts only once restart() or rewind() puts the delay back.
    if (!started_) {
        delayLeft_ = delay_;
    }
    return *this;
}

Tween& Tween::setUnscaledTime(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::setUpdate(UpdateType type, bool unscaled) {
    updateType_ = type;
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::setSnapping(bool snapping) {
    snapping_ = snapping;
    return *this;
}

Tween& Tween::setRelative(bool relative) {
    relative_ = relative;
    return *this;
}

Tween& Tween::setFrom(bool from) {
    if (started_ || killed_) {
        return *this; // the ends are read already
    }
    from_ = from;
    if (from_ && targetAlive()) {
        // The target takes the from value now, not when the delay is over.
        started_ = true;
        begin();
        renderTime(0, 0);
    }
    return *this;
}

Tween& Tween::setSpeedBased(bool speedBased) {
    speedBased_ = speedBased;
    return *this;
}

Tween& Tween::setTarget(Object* target) {
    target_ = target;
    return *this;
}

Tween& Tween::setId(std::string id) {
    extras().id = std::move(id);
    return *this;
}

Tween& Tween::setAxisConstraint(AxisConstraint axes) {
    return setAxisConstraint(static_cast<int>(axes));
}

Tween& Tween::setAxisConstraint(int axes) {
    // 30 is 2 + 4 + 8 + 16, the flags of the four axes; other bits are dropped, so 3 becomes 2
    // (X).
    axes_ = axes & 30;
    return *this;
}

Tween& Tween::setTimeScale(float scale) {
    timeScale_ = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
    return *this;
}

Tween& Tween::setAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}

Tween& Tween::setCallback(Callback Extras::*which, Callback callback) {
    extras().*which = std::move(callback);
    return *this;
}

Tween& Tween::onStart(Callback c) {
    return setCallback(&Extras::onStart, std::move(c));
}
Tween& Tween::onPlay(Callback c) {
    return setCallback(&Extras::onPlay, std::move(c));
}
Tween& Tween::onPause(Callback c) {
    return setCallback(&Extras::onPause, std::move(c));
}
Tween& Tween::onRewind(Callback c) {
    return setCallback(&Extras::onRewind, std::move(c));
}
Tween& Tween::onUpdate(Callback c) {
    return setCallback(&Extras::onUpdate, std::move(c));
}
Tween& Tween::onStepComplete(Callback c) {
    return setCallback(&Extras::onStepComplete, std::move(c));
}
Tween& Tween::onComplete(Callback c) {
    return setCallback(&Extras::onComplete, std::move(c));
}
Tween& Tween::onKill(Callback c) {
    return setCallback(&Extras::onKill, std::move(c));
}

double Tween::fullDuration() const {
    if (loops_ < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(duration_) * loops_;
}

void Tween::setDuration(float seconds) {
    duration_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

// A tween without a link counts as alive; one whose object is gone does not. The object found is
// kept in liveTarget_ for the render that follows.
bool Tween::targetAlive() const {
    if (target_.id() == kNoObject) {
        liveTarget_ = nullptr;
        return true;
    }
    liveTarget_ = target_.get();
    return liveTarget_ != nullptr && !liveTarget_->isDestroying();
}

void Tween::markKilled() {
    if (killed_) {
        return;
    }
    // Set before killed() and onKill run, so a kill() from inside them returns at once and onKill
    // cannot run twice.
    killed_ = true;
    playing_ = false;
    killed();
    if (extras_ && extras_->onKill && !silent_) {
        Callback callback = extras_->onKill; // may reset itself
        callback();
    }
}

void Tween::setPlaying(bool playing) {
    if (playing == playing_ || killed_) {
        return;
    }
    playing_ = playing;
    if (playing) {
        playPending_ = true;
    } else {
        call(&Extras::onPause);
    }
}

void Tween::play() {
    if (inSequence_ || killed_) {
        return;
    }
    // Playing forwards from the end, or backwards from the start, has nowhere to go.
    if ((!backwards_ && complete_) || (backwards_ && started_ && position() <= 0)) {
        return;
    }
    setPlaying(true);
}

void Tween::pause() {
    if (!inSequence_) {
        setPlaying(false);
    }
}

void Tween::playForward() {
    if (inSequence_ || killed_) {
        return;
    }
    backwards_ = false;
    play();
}

void Tween::playBackwards() {
    if (inSequence_ || killed_) {
        return;
    }
    backwards_ = true;
    play();
}

void Tween::flip() {
    if (!inSequence_ && !killed_) {
        backwards_ = !backwards_;
    }
}

void Tween::resetPlace(bool includeDelay) {
    cycle_ = 0;
    elapsed_ = 0;
    complete_ = false;
    if (includeDelay) {
        delayLeft_ = delay_;
    }
    if (started_ && targetAlive()) {
        renderTime(0, 0);
    }
}

void Tween::restart(bool includeDelay) {
    if (inSequence_ || killed_) {
        return;
    }
    backwards_ = false;
    resetPlace(includeDelay);
    // Clearing the flag by hand makes setPlaying() see a change even on a tween that is playing,
    // so onPlay comes due again without an onPause.
    playing_ = false;
    setPlaying(true);
}

void Tween::rewind(bool includeDelay) {
    if (inSequence_ || killed_) {
        return;
    }
    resetPlace(includeDelay);
    setPlaying(false);
    call(&Extras::onRewind);
}

void Tween::complete() {
    if (killed_ || inSequence_) {
        return;
    }
    if (!targetAlive()) {
        markKilled();
        return;
    }
    delayLeft_ = 0;
    startIfNeeded();
    if (killed_) {
        return;
    }
    backwards_ = false;
    if (loops_ < 0) {
        // An endless tween ends its current cycle and stops for good.
        renderTime(duration_, cycle_);
        elapsed_ = duration_;
        ++cycle_;
        if (call(&Extras::onUpdate) && call(&Extras::onStepComplete)) {
            markKilled();
        }
        return;
    }
    // Straight to the last cycle: only its end runs the cycle-end callbacks.
    if (cycle_ < loops_ - 1) {
        // With 5 loops and the place in cycle 1, this goes to the start of cycle 4, so moveTo()
        // crosses one cycle end instead of four.
        cycle_ = loops_ - 1;
        elapsed_ = 0;
    }
    moveTo(fullDuration());
}

void Tween::kill(bool complete) {
    if (complete) {
        this->complete();
    }
    markKilled();
}

void Tween::goTo(float seconds, bool andPlay) {
    if (killed_ || inSequence_) {
        return;
    }
    if (!targetAlive()) {
        markKilled();
        return;
    }
    delayLeft_ = 0;
    startIfNeeded();
    if (killed_) {
        return;
    }
    moveTo(std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0);
    if (!killed_) {
        bool canGoOn = backwards_ ? position() > 0 : !complete_;
        setPlaying(andPlay && canGoOn);
    }
}

void Tween::advance(float seconds) {
    if (killed_ || !playing_ || inSequence_) {
        return;
    }
    if (!targetAlive()) {
        markKilled();
        return;
    }
    // The delay runs on this tween's scaled time too. With 0.5 s of delay left, a step of 0.7 s
    // passes 0.2 s on to the cycle, so no time is lost. Playing backwards skips the delay.
    double step = std::max(0.0f, seconds) * static_cast<double>(timeScale_);
    if (delayLeft_ > 0 && !backwards_) {
        if (step < delayLeft_) {
            delayLeft_ -= step;
            return;
        }
        step -= delayLeft_;
        delayLeft_ = 0;
    }
    startIfNeeded();
    // Held back until the delay is over and onStart has run, so the callbacks come in the order
    // onStart, onPlay, onUpdate.
    if (playPending_ && !killed_) {
        playPending_ = false;
        if (!call(&Extras::onPlay)) {
            return;
        }
    }
    if (killed_) {
        return;
    }
    // The common case, a step forwards that stays inside the cycle, without the general walk.
    if (!backwards_ && elapsed_ + step < duration_ && !complete_) {
        // The test above is strict: a step that lands exactly on the cycle's end is left to
        // moveTo(), which runs the cycle-end callbacks.
        elapsed_ += step;
        renderTime(elapsed_, cycle_);
        call(&Extras::onUpdate);
        return;
    }
    moveTo(backwards_ ? position() - step : position() + step);
}

// Odd yoyo cycles mirror the time: with a duration of 2, 0.5 s into cycle 1 is eased as 1.5 s. A
// cycle of no length counts as finished whatever the time.
float Tween::shareAt(double time, int cycle) const {
    bool back = loopType_ == LoopType::Yoyo && cycle % 2 == 1;
    if (duration_ <= 0) {
        return back ? 0.0f : 1.0f;
    }
    // A backward cycle is the forward one played in reverse, ease included.
    double t = back ? duration_ - time : time;
    if (extras_ && extras_->customEase) {
        // The ends are fixed at 0 and 1 without asking the curve, so a custom curve that misses
        // them still lands on the exact values.
        if (t <= 0) {
            return 0;
        }
        if (t >= duration_) {
            return 1;
        }
        return extras_->customEase(static_cast<float>(t), duration_);
    }
    return evaluateEase(ease_, static_cast<float>(t), duration_, overshoot_, period_);
}

void Tween::startIfNeeded() {
    if (!started_) {
        started_ = true;
        begin();
        // Comes after begin() because the distance is known only then: at 5 units per second, 20
        // units give 4 s. A speed of 0 gives a duration of 0.
        if (speedBased_) {
            // The duration given was a speed.
            float speed = duration_;
            setDuration(speed > 0 ? travelDistance() / speed : 0);
        }
    }
    // Tracked apart from started_, since setFrom() reads the values early while onStart still has
    // to wait for the delay.
    if (!startCalled_) {
        startCalled_ = true;
        call(&Extras::onStart);
    }
}

// Walks one cycle end at a time, so no onStepComplete is lost in a long step. With 3 loops of 2 s,
// going from 1 to 5 shows the ends of cycles 0 and 1, running the callback at each, then lands 1 s
// into cycle 2. Moving to the present place sets the values and runs onUpdate again, unless the
// tween is complete.
void Tween::moveTo(double to) {
    double end = fullDuration();
    to = std::clamp(to, 0.0, end);
    double from = position();
    if (to >= from && !(complete_ && to >= end)) {
        double d = duration_;
        while (d <= 0 || to >= (cycle_ + 1) * d) {
            renderTime(duration_, cycle_);
            elapsed_ = duration_;
            if (loops_ >= 0 && cycle_ + 1 >= loops_) {
                reachEnd();
                return;
            }
            // A move that ends right on a cycle boundary shows the finished cycle's end value
            // (the next cycle would show its start). An endless tween of no length runs one
            // cycle a move.
            bool stopHere = d <= 0 || to == (cycle_ + 1) * d;
            if (stopHere && !call(&Extras::onUpdate)) {
                return;
            }
            if (!call(&Extras::onStepComplete)) {
                return;
            }
            // Counted after the callback, so completedLoops() read inside onStepComplete does not
            // include the cycle just ended.
            ++cycle_;
            elapsed_ = 0;
            if (stopHere) {
                return;
            }
        }
        elapsed_ = to - cycle_ * d;
        renderTime(elapsed_, cycle_);
        call(&Extras::onUpdate);
        return;
    }
    if (to >= from) {
        return; // already at the end
    }
    complete_ = false;
    double d = duration_;
    // Strictly less, so a place right on a boundary stays at the start of the later cycle. With a
    // duration of 2, going from 5 back to 3 shows the start of cycle 2, then lands 1 s into cycle
    // 1.
    while (cycle_ > 0 && to < cycle_ * d) {
        renderTime(0, cycle_);
        elapsed_ = 0;
        if (!call(&Extras::onStepComplete)) {
            return;
        }
        --cycle_;
        elapsed_ = d;
    }
    elapsed_ = std::max(0.0, to - cycle_ * d);
    renderTime(elapsed_, cycle_);
    if (!call(&Extras::onUpdate)) {
        return;
    }
    if (to <= 0 && backwards_) {
        reachStart();
    }
}

// complete_ is set first, so the callbacks see isComplete() true. Inside a sequence the tween is
// neither stopped nor killed here, as the sequence decides that.
void Tween::reachEnd() {
    complete_ = true;
    if (!call(&Extras::onUpdate) || !call(&Extras::onStepComplete)) {
        return;
    }
    if (inSequence_) {
        call(&Extras::onComplete);
        return;
    }
    // Set directly rather than through setPlaying(): a natural end does not run onPause.
    playing_ = false;
    if (!call(&Extras::onComplete)) {
        return;
    }
    // complete_ is tested again because onComplete may have called restart() or moved the tween
    // back, and it must then live on.
    if (autoKill_ && complete_) {
        markKilled();
    }
}

void Tween::reachStart() {
    if (inSequence_) {
        return;
    }
    setPlaying(false);
    call(&Extras::onRewind);
}

Tween::Extras& Tween::extras() {
    if (!extras_) {
        extras_ = std::make_unique<Extras>();
    }
    return *extras_;
}

const std::string& Tween::id() const {
    static const std::string none;
    return extras_ ? extras_->id : none;
}

bool Tween::call(Callback Extras::*which) {
    return extras_ ? call(extras_.get()->*which) : !killed_;
}

bool Tween::call(const Callback& callback) {
    if (callback && !killed_) {
        Callback keep = callback; // the callback may replace itself
        keep();
        // The callback may have destroyed the target; killing the tween here keeps the caller's
        // walk from setting values on it.
        if (!killed_ && !targetAlive()) {
            markKilled();
        }
    }
    return !killed_;
}

// advance() ignores the tween from now on, and the library drops its reference at its next sweep,
// so another owner has to keep it alive.
void Tween::adoptBy() {
    inSequence_ = true;
    playing_ = false;
    playPending_ = false;
    autoKill_ = false;
}

} // namespace lk
