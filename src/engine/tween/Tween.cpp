#include "engine/tween/Tween.h"

#include <algorithm>

namespace lk {

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

Tween& Tween::setEase(Ease ease, float overshootOrAmplitude, float period) {
    ease_ = ease;
    overshoot_ = overshootOrAmplitude;
    period_ = period;
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    if (!started_) {
        delayLeft_ = delay_;
    }
    return *this;
}

Tween& Tween::setUnscaledTime(bool unscaled) {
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

Tween& Tween::setTarget(Object* target) {
    target_ = target;
    return *this;
}

Tween& Tween::onUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::onStepComplete(Callback callback) {
    onStepComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::onComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return *this;
}

bool Tween::targetAlive() const {
    if (target_.id() == kNoObject) {
        return true;
    }
    Object* target = target_.get();
    return target != nullptr && !target->isDestroying();
}

void Tween::kill(bool complete) {
    if (complete) {
        this->complete();
    }
    if (state_ == State::Active) {
        state_ = State::Killed;
    }
}

void Tween::complete() {
    if (state_ != State::Active) {
        return;
    }
    if (!targetAlive()) {
        state_ = State::Killed;
        return;
    }
    delayLeft_ = 0;
    startIfNeeded();
    bool endless = loops_ < 0;
    if (!endless) {
        cycle_ = loops_ - 1;
    }
    render(shareAt(duration_, cycle_), cycle_);
    elapsed_ = duration_;
    completedLoops_ = endless ? completedLoops_ + 1 : loops_;
    state_ = endless ? State::Killed : State::Completed;
    call(onUpdate_);
    call(onStepComplete_);
    if (!endless) {
        call(onComplete_);
    }
}

void Tween::advance(float seconds) {
    if (state_ != State::Active || paused_) {
        return;
    }
    if (!targetAlive()) {
        state_ = State::Killed;
        return;
    }
    double step = std::max(0.0f, seconds);
    if (delayLeft_ > 0) {
        if (step < delayLeft_) {
            delayLeft_ -= step;
            return;
        }
        step -= delayLeft_;
        delayLeft_ = 0;
    }
    startIfNeeded();
    elapsed_ += step;
    while (elapsed_ >= duration_) {
        render(shareAt(duration_, cycle_), cycle_);
        elapsed_ -= duration_;
        ++completedLoops_;
        if (loops_ >= 0 && completedLoops_ >= loops_) {
            finish();
            return;
        }
        if (!call(onStepComplete_)) {
            return;
        }
        ++cycle_;
        // A frame that ends right on a cycle boundary shows the finished cycle's end value (the
        // next cycle would show its start). An endless tween of no length runs one cycle a frame.
        if (elapsed_ == 0 || duration_ <= 0) {
            call(onUpdate_);
            return;
        }
    }
    render(shareAt(elapsed_, cycle_), cycle_);
    call(onUpdate_);
}

float Tween::shareAt(double time, int cycle) const {
    bool backwards = loopType_ == LoopType::Yoyo && cycle % 2 == 1;
    if (duration_ <= 0) {
        return backwards ? 0.0f : 1.0f;
    }
    // A backward cycle is the forward one played in reverse, ease included.
    double t = backwards ? duration_ - time : time;
    return evaluateEase(ease_, static_cast<float>(t), duration_, overshoot_, period_);
}

void Tween::startIfNeeded() {
    if (!started_) {
        started_ = true;
        begin();
    }
}

void Tween::finish() {
    elapsed_ = duration_;
    state_ = State::Completed;
    call(onUpdate_);
    call(onStepComplete_);
    call(onComplete_);
}

bool Tween::call(const Callback& callback) {
    if (callback) {
        callback();
        if (state_ == State::Active && !targetAlive()) {
            state_ = State::Killed;
        }
    }
    return state_ == State::Active;
}

} // namespace lk
