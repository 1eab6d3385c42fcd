#pragma once
// The tween library of the running player, and its global settings: it owns every running
// tween and moves them on in the frame by their update type (Tween.h): Normal tweens in the
// frame's Tween phase, Late ones after lateUpdate, Fixed ones at every physics step, Manual ones
// only in manualUpdate. It installs its hooks on the player the first time it is used and goes
// away with the player.
//
// Tweens created before a frame's phase (outside the frame loop, or in update, a task or a
// delayed call) take part in that phase; tweens created during it (in a tween callback) start
// in the next frame's.
//
// Grouped control: every tween with an id (setId) or a target (setTarget, or the object of a
// shortcut) can be played, paused, killed … with the others of its group. Tweens inside a
// sequence are reached through their sequence only.

#include "engine/object/Object.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace lk {

class Player;

class Tweens {
public:
    // The library of the running player; throws std::logic_error when no player runs.
    static Tweens& get();

    // Takes a new tween into the library and returns it.
    TweenPtr add(TweenPtr tween);

    // Running tweens (not killed), paused ones included.
    std::size_t activeCount() const;
    // Tweens that are playing now (not paused, not waiting at their end).
    std::size_t playingCount() const;
    // The tweens playing now, and the active tweens of an id or a target.
    std::vector<TweenPtr> playingTweens() const;
    std::vector<TweenPtr> tweensById(std::string_view id) const;
    std::vector<TweenPtr> tweensOfTarget(const Object& target) const;

    // Kills every tween; with `complete` each first jumps to its end.
    void killAll(bool complete = false);
    // Kills the tweens linked to `target` (or with this id); returns how many.
    std::size_t killTarget(const Object& target, bool complete = false);
    std::size_t killId(std::string_view id, bool complete = false);

    // What to do to a group; each returns how many tweens it was applied to.
    enum class Control {
        Play,
        Pause,
        TogglePause,
        Restart,
        Rewind,
        Complete,
        PlayBackwards,
        PlayForward,
        Flip
    };
    std::size_t control(Control what);
    std::size_t control(Control what, std::string_view id);
    std::size_t control(Control what, const Object& target);
    std::size_t goTo(std::string_view id, float seconds, bool andPlay = false);

    // Multiplies the time every tween receives (on top of the game's time scale for tweens on
    // game time); 0 freezes them all.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);

    // Moves the Manual tweens on by `seconds` of game time and `unscaledSeconds` of real time.
    void manualUpdate(float seconds, float unscaledSeconds);

    // The random numbers shakes use: uniform in [0, 1), repeatable after setRandomSeed.
    float random();
    void setRandomSeed(std::uint64_t seed) { randomState_ = seed; }

    // Moves every Normal tween on by this frame's time; the Tween hook calls this.
    void advanceAll();
    // Moves the tweens of one update type on.
    void advance(UpdateType type, float seconds, float unscaledSeconds);

    explicit Tweens(Player& player);
    // Kills what is still running, so tweens held elsewhere read as inactive.
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

private:
    std::size_t forEachOf(const std::function<bool(const Tween&)>& select,
                          const std::function<void(Tween&)>& apply);

    Player& player_;
    std::vector<TweenPtr> tweens_;
    float timeScale_ = 1;
    std::uint64_t randomState_ = 0x2545F4914F6CDD1DULL;
};

} // namespace lk
