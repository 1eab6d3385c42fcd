#pragma once
// One tween: its timing (delay, duration, loops, direction, time scale), its ease, its
// callbacks and its control. What it changes is up to the subclass (ValueTween.h, Shake.h,
// PathTween.h, StringTween.h …); a Sequence (Sequence.h) is a tween that plays other tweens.
//
// The state of a tween is its place: the cycle it is in and the seconds into that cycle. Every
// move (a frame's advance, goTo, a sequence driving it) goes from the old place to the new one,
// running the callbacks of the cycle ends it crosses on the way.
//
// The tween library (Tweens) owns every running tween; a caller may keep the shared pointer the
// creating function returns to control it later. A killed tween is inactive for good and every
// control call on it does nothing. With auto kill (the default) a tween is killed as soon as it
// completes; without, it stays, paused at its end, and can be rewound, restarted or played
// backwards.

#include "engine/object/Handle.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <string>

namespace lk {

class Sequence;

enum class LoopType {
    Restart,     // every cycle runs from the start value to the end value
    Yoyo,        // odd cycles run back from the end value to the start value
    Incremental, // every cycle continues from where the previous one ended, by the same change
};

// When the library moves a tween on.
enum class UpdateType {
    Normal, // every frame, after the behaviours' update, tasks and delayed calls
    Late,   // every frame, after the behaviours' lateUpdate
    Fixed,  // every physics step, by the fixed step
    Manual, // only when Tweens::manualUpdate is called
};

// The axes a vector tween moves; the others keep, at every update, the value they have then.
// Flags, so X | Y is possible; None moves every axis.
enum class AxisConstraint { None = 0, X = 2, Y = 4, Z = 8, W = 16 };

enum class TweenType {
    Tweener,  // changes a value
    Sequence, // plays other tweens on a timeline
    Callback, // a delayed call (virtual tween without a value)
};

// Which new tweens play by themselves (the others wait for play()).
enum class AutoPlay { None, AutoPlaySequences, AutoPlayTweeners, All };

// How much the tween library writes to the log.
enum class LogBehaviour {
    Default,    // warnings and errors
    Verbose,    // also an information line when a tween starts, completes or is killed
    ErrorsOnly, // errors only
};

// What a new tween starts with; process-wide, like the default ease (Tweens.h sets them).
struct TweenDefaults {
    AutoPlay autoPlay = AutoPlay::All;
    bool autoKill = true;
    LoopType loopType = LoopType::Restart;
    UpdateType updateType = UpdateType::Normal;
    bool unscaled = false;
    LogBehaviour logBehaviour = LogBehaviour::Default;
};
TweenDefaults& tweenDefaults();

class Tween {
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- Settings; they take effect from the next update. Chainable.
    Tween& setEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);
    // A custom curve (EaseFactory.h); replaces the ease code.
    Tween& setEase(EaseFunction ease);
    // Total number of cycles; -1 (any negative count) runs without end, 0 means 1.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds before the first cycle; the start value is read when the delay is over.
    Tween& setDelay(float seconds);
    // Advance on unscaled time: the game's time scale does not slow or stop this tween.
    Tween& setUnscaledTime(bool unscaled = true);
    Tween& setUpdate(UpdateType type, bool unscaled = false);
    // Round intermediate values to whole units (the final value is the exact end value).
    Tween& setSnapping(bool snapping = true);
    // The end value is an offset from the start value.
    Tween& setRelative(bool relative = true);
    // Swaps the ends: the tween runs from the given value to the current one, and the target
    // takes the given value at once.
    Tween& setFrom(bool from = true);
    // The duration given at creation is a speed (units per second): the duration is the
    // distance to travel divided by it, worked out when the tween starts.
    Tween& setSpeedBased(bool speedBased = true);
    // Links the tween to an object: it is killed, without touching anything, once the object is
    // destroyed or being destroyed. Shortcut tweens are linked to their object already.
    Tween& setTarget(Object* target);
    // A name for grouped control (Tweens::play(id) …); empty for none.
    Tween& setId(std::string id);
    // Vector tweens: only these axes move (AxisConstraint flags, or'ed together).
    Tween& setAxisConstraint(AxisConstraint axes);
    Tween& setAxisConstraint(int axes);
    // Multiplies the time this tween receives (0 holds it; negative counts as 0).
    Tween& setTimeScale(float scale);
    // Whether the tween is killed when it completes (default: the library's defaultAutoKill).
    Tween& setAutoKill(bool autoKill = true);

    // ---- Callbacks (one of each kind; setting one replaces it, null clears it).
    // Once, when the tween starts for the first time (after its delay, its values just read).
    Tween& onStart(Callback callback);
    // Each time it goes from not playing to playing, the first time after its delay.
    Tween& onPlay(Callback callback);
    // Each time pause() stops it while playing.
    Tween& onPause(Callback callback);
    // When rewound, or when playing backwards reaches the start.
    Tween& onRewind(Callback callback);
    // After the values are set on every update, the last one included.
    Tween& onUpdate(Callback callback);
    // At the end of every cycle, the last one included.
    Tween& onStepComplete(Callback callback);
    // Once each time the last cycle ends (never for an endless tween, nor when killed).
    Tween& onComplete(Callback callback);
    // Once, when the tween is killed (by kill(), auto kill or its target; not when its
    // library goes away with the player).
    Tween& onKill(Callback callback);

    // ---- Control. A tween inside a sequence is controlled through its sequence.
    void play();
    void pause();
    void togglePause() { isPlaying() ? pause() : play(); }
    // Plays forwards or backwards from where it is.
    void playForward();
    void playBackwards();
    // Reverses the direction of play.
    void flip();
    // Back to the start and playing; with `includeDelay` the delay runs again.
    void restart(bool includeDelay = true);
    // Back to the start (values included), paused; runs onRewind.
    void rewind(bool includeDelay = true);
    // Jumps to the end of the last cycle (for an endless tween, of the current cycle), calls
    // onStepComplete and onComplete as a natural end would. An endless tween is killed.
    void complete();
    // Stops the tween where it is; with `complete`, sets the end values first (see complete()).
    void kill(bool complete = false);
    // Goes to `seconds` into the whole tween (loops included, delay excluded), running the
    // callbacks of the cycle ends crossed; plays on from there with `andPlay`, else pauses.
    void goTo(float seconds, bool andPlay = false);

    // ---- State.
    bool isActive() const { return !killed_; }
    bool isPlaying() const { return isActive() && playing_; }
    // The end of the last cycle has been reached (and not left again).
    bool isComplete() const { return complete_; }
    bool isBackwards() const { return backwards_; }
    // The start values have been read (the delay is over and the first update has run).
    bool hasStarted() const { return started_; }
    bool isInSequence() const { return inSequence_; }
    // Seconds of one cycle.
    float duration() const { return duration_; }
    // Seconds of all cycles, without the delay; infinite for an endless tween.
    double fullDuration() const;
    int loops() const { return loops_; }
    int completedLoops() const { return complete_ ? loops_ : cycle_; }
    // Seconds into the current cycle.
    float elapsed() const { return static_cast<float>(elapsed_); }
    // Seconds into the whole tween (loops included, delay excluded).
    double position() const { return cycle_ * static_cast<double>(duration_) + elapsed_; }
    float delay() const { return delay_; }
    float timeScale() const { return timeScale_; }
    bool autoKill() const { return autoKill_; }
    bool usesUnscaledTime() const { return unscaled_; }
    UpdateType updateType() const { return updateType_; }
    const std::string& id() const;
    Object* target() const { return target_.get(); }
    virtual TweenType type() const { return TweenType::Tweener; }

    // Moves the tween on by `seconds` (before its own time scale); the library calls this.
    void advance(float seconds);

protected:
    explicit Tween(float duration);

    // Whether the linked object (if any) is still there and not being destroyed.
    bool targetAlive() const;
    // The linked object as the last targetAlive() found it (values are only set right after
    // that check), so subclasses need not look it up again; null without one.
    Object* liveTarget() const { return liveTarget_; }
    // Reads the start values; called once, at the first update after the delay (or at
    // setFrom). relative() and from() say how to read them.
    virtual void begin() = 0;
    // Sets the values for eased share `share` of cycle `cycle` (0-based). `share` is exactly 0 or
    // 1 at a cycle's ends, so subclasses can land on exact values there.
    virtual void render(float share, int cycle) = 0;
    // Sets the values at `time` seconds into cycle `cycle`, of eased share `share`; by default
    // render(share, cycle). A sequence uses the time itself.
    virtual void renderAt(double /*time*/, float share, int cycle) { render(share, cycle); }
    bool hasLinearEase() const {
        return ease_ == Ease::Linear && (!extras_ || !extras_->customEase);
    }
    // Called once when the tween is killed, before onKill.
    virtual void killed() {}
    // The distance a speed-based tween travels in one cycle (known after begin()).
    virtual float travelDistance() const { return 0; }

    bool snapping() const { return snapping_; }
    bool relative() const { return relative_; }
    bool from() const { return from_; }
    LoopType loopType() const { return loopType_; }
    int axisConstraint() const { return axes_; }
    void setDuration(float seconds);

private:
    friend class Sequence;
    friend class Tweens;

    // The eased share at `time` seconds into cycle `cycle`, run backwards on yoyo's odd cycles.
    float shareAt(double time, int cycle) const;
    void renderTime(double time, int cycle) { renderAt(time, shareAt(time, cycle), cycle); }
    void startIfNeeded();
    // Moves from the current place to `to` seconds into the whole tween (clamped).
    void moveTo(double to);
    void reachEnd();
    void reachStart();
    // Puts the tween at its very start without callbacks (values included once started).
    void resetPlace(bool includeDelay);
    void setPlaying(bool playing);
    void markKilled();
    // Runs a callback; false when it killed this tween.
    bool call(const Callback& callback);
    // A sequence drives this tween from now on.
    void adoptBy();

    float duration_;
    float delay_ = 0;
    double delayLeft_ = 0;
    double elapsed_ = 0;
    int loops_ = 1;
    int cycle_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::Unset;
    float overshoot_ = kDefaultOvershoot;
    float period_ = 0;
    float timeScale_ = 1;
    int axes_ = 0;
    UpdateType updateType_ = UpdateType::Normal;
    bool killed_ = false;
    bool complete_ = false;
    bool playing_ = true;
    bool playPending_ = true; // onPlay is due at the next update
    bool backwards_ = false;
    bool started_ = false;
    bool startCalled_ = false;
    bool unscaled_ = false;
    bool snapping_ = false;
    bool relative_ = false;
    bool from_ = false;
    bool speedBased_ = false;
    bool autoKill_ = true;
    bool inSequence_ = false;
    bool silent_ = false; // killed with its library: no more callbacks
    Handle<Object> target_;
    mutable Object* liveTarget_ = nullptr;

    // What most tweens never set, kept apart so that the fields every update reads stay close
    // together (10 000 tweens a frame are bound by memory, not arithmetic).
    struct Extras {
        std::string id;
        EaseFunction customEase;
        Callback onStart;
        Callback onPlay;
        Callback onPause;
        Callback onRewind;
        Callback onUpdate;
        Callback onStepComplete;
        Callback onComplete;
        Callback onKill;
    };
    Extras& extras();
    Tween& setCallback(Callback Extras::*which, Callback callback);
    bool call(Callback Extras::*which);
    std::unique_ptr<Extras> extras_;
};

using TweenPtr = std::shared_ptr<Tween>;

} // namespace lk
