#pragma once
// The tween library of the running player: it owns every running tween and moves them all on in
// the frame's Tween phase, on game time (or unscaled time, per tween). It installs its hook on
// the player the first time it is used and goes away with the player.
//
// Tweens created before a frame's Tween phase (outside the frame loop, or in update, a task or
// a delayed call) take part in that phase; tweens created during it (in a tween callback) start
// in the next frame's.

#include "engine/object/Object.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lk {

class Player;

class Tweens {
public:
    // The library of the running player; throws std::logic_error when no player runs.
    static Tweens& get();

    // Takes a new tween into the library and returns it.
    TweenPtr add(TweenPtr tween);

    // Running tweens (not yet completed or killed), paused ones included.
    std::size_t activeCount() const;
    // Kills every tween; with `complete` each first jumps to its end.
    void killAll(bool complete = false);
    // Kills the tweens linked to `target`; returns how many.
    std::size_t killTarget(const Object& target, bool complete = false);

    // The random numbers shakes use: uniform in [0, 1), repeatable after setRandomSeed.
    float random();
    void setRandomSeed(std::uint64_t seed) { randomState_ = seed; }

    // Moves every tween on by this frame's time; the Tween hook calls this.
    void advanceAll();

    explicit Tweens(Player& player);
    // Kills what is still running, so tweens held elsewhere read as inactive.
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

private:
    Player& player_;
    std::vector<TweenPtr> tweens_;
    std::uint64_t randomState_ = 0x2545F4914F6CDD1DULL;
};

} // namespace lk
