#pragma once
// One running tween: its timing (delay, duration, loops), its ease and its callbacks. What it
// changes is up to the subclass (TransformTweens.h, ValueTween.h, Shake.h).
//
// The tween library (Tweens) owns every running tween; a caller may keep the shared pointer the
// creating function returns to control the tween later. Once a tween has completed or been killed
// it is inactive for good and every control call on it does nothing.

#include "engine/object/Handle.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>

namespace lk {

enum class LoopType {
    Restart,     // every cycle runs from the start value to the end value
    Yoyo,        // odd cycles run back from the end value to the start value
    Incremental, // every cycle continues from where the previous one ended, by the same change
};

class Tween {
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings; they take effect from the next update. Chainable.
    Tween& setEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);
    // Total number of cycles; -1 (any negative count) runs without end, 0 means 1.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds before the first cycle; the start value is read when the delay is over.
    Tween& setDelay(float seconds);
    // Advance on unscaled time: the time scale does not slow or stop this tween.
    Tween& setUnscaledTime(bool unscaled = true);
    // Round intermediate values to whole units (the final value is the exact end value).
    Tween& setSnapping(bool snapping = true);
    // The end value is an offset from the start value.
    Tween& setRelative(bool relative = true);
    // Links the tween to an object: it is killed, without touching anything, once the object is
    // destroyed or being destroyed. Transform tweens are linked to their transform already.
    Tween& setTarget(Object* target);
    Object* target() const { return target_.get(); }

    // Called after the values are set on every update, the last one included.
    Tween& onUpdate(Callback callback);
    // Called at the end of every cycle, the last one included.
    Tween& onStepComplete(Callback callback);
    // Called once when the last cycle ends (never for an endless tween, nor when killed).
    Tween& onComplete(Callback callback);

    // Stops the tween where it is; with `complete`, sets the end values first (see complete()).
    void kill(bool complete = false);
    // Jumps to the end of the last cycle (for an endless tween, of the current cycle), calls
    // onStepComplete and onComplete as a natural end would, and stops the tween.
    void complete();
    void pause() { paused_ = true; }
    void play() { paused_ = false; }

    bool isActive() const { return state_ == State::Active; }
    bool isPlaying() const { return isActive() && !paused_; }
    bool isComplete() const { return state_ == State::Completed; }
    // The start values have been read (the delay is over and the first update has run).
    bool hasStarted() const { return started_; }
    float duration() const { return duration_; }
    int loops() const { return loops_; }
    int completedLoops() const { return completedLoops_; }
    // Seconds into the current cycle.
    float elapsed() const { return static_cast<float>(elapsed_); }
    bool usesUnscaledTime() const { return unscaled_; }

    // Moves the tween on by `seconds`; the library calls this once a frame.
    void advance(float seconds);

protected:
    explicit Tween(float duration);

    // Whether the linked object (if any) is still there and not being destroyed.
    bool targetAlive() const;
    // Reads the start values; called once, at the first update after the delay.
    virtual void begin() = 0;
    // Sets the values for eased share `share` of cycle `cycle` (0-based). `share` is exactly 0 or
    // 1 at a cycle's ends, so subclasses can land on exact values there.
    virtual void render(float share, int cycle) = 0;

    bool snapping() const { return snapping_; }
    bool relative() const { return relative_; }
    LoopType loopType() const { return loopType_; }

private:
    enum class State { Active, Completed, Killed };

    // The eased share at `time` seconds into cycle `cycle`, run backwards on yoyo's odd cycles.
    float shareAt(double time, int cycle) const;
    void startIfNeeded();
    void finish();
    // Runs a callback; false when it killed or completed this tween.
    bool call(const Callback& callback);

    float duration_;
    float delay_ = 0;
    double delayLeft_ = 0;
    double elapsed_ = 0;
    int loops_ = 1;
    int cycle_ = 0;
    int completedLoops_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::Unset;
    float overshoot_ = kDefaultOvershoot;
    float period_ = 0;
    State state_ = State::Active;
    bool paused_ = false;
    bool started_ = false;
    bool unscaled_ = false;
    bool snapping_ = false;
    bool relative_ = false;
    Handle<Object> target_;
    Callback onUpdate_;
    Callback onStepComplete_;
    Callback onComplete_;
};

using TweenPtr = std::shared_ptr<Tween>;

} // namespace lk
