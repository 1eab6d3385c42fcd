/*
 * Keeps the running tweens in one list and moves them on from the player's frame phases. get()
 * creates the library on first use and hangs it into hooks for the normal, late and fixed updates;
 * manualUpdate() is driven by its caller. These all end in advance(), which moves the tweens of
 * one update type and then sweeps out those killed or taken over by a sequence. Group calls go
 * through forEachOf(), which picks tweens first and acts on them afterwards.
 */
#include "engine/tween/Tweens.h"

#include "engine/log/Log.h"
#include "engine/player/Player.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace lk {

namespace {
// The library lives in the player's hooks, which hold the only owning references: it goes away
// with the player. These remember which player it belongs to.
std::weak_ptr<Tweens> g_library;
Player* g_libraryPlayer = nullptr;

// Killed tweens and those inside a sequence can stay in the list until the next sweep; this keeps
// counts, searches and group calls from seeing them.
bool grouped(const Tween& t) {
    return t.isActive() && !t.isInSequence();
}
} // namespace

Tweens::Tweens(Player& player) : player_(player) {}

Tweens::~Tweens() {
    // The player is going away: no callback runs any more (what it would touch may be gone).
    for (const TweenPtr& tween : tweens_) {
        // Set before markKilled(), which tests it: onKill is skipped, while killed() still runs
        // and pointers held by callers show the tween as inactive.
        tween->silent_ = true;
        tween->markKilled();
    }
}

Tweens& Tweens::get() {
    Player& player = Player::get();
    // Both must hold: the library is still alive and belongs to the present player. Otherwise a
    // new one is made and hooked in.
    if (auto library = g_library.lock(); library && g_libraryPlayer == &player) {
        return *library;
    }
    auto library = std::make_shared<Tweens>(player);
    player.addHook(FramePhase::Tween, [library] { library->advanceAll(); });
    player.addHook(FramePhase::LateUpdate, [library] {
        const Time& time = library->player_.time();
        library->advance(UpdateType::Late, time.deltaTime(), time.unscaledDeltaTime());
    });
    player.addHook(FramePhase::Physics, [library] {
        float step = library->player_.time().fixedDeltaTime();
        // A physics step has one length, so tweens on unscaled time get the same step here.
        library->advance(UpdateType::Fixed, step, step);
    });
    g_library = library;
    g_libraryPlayer = &player;
    return *library;
}

// Only enters the tween in the list; its first move comes with the next pass of its update type.
// Add a tween once, since each entry is advanced.
TweenPtr Tweens::add(TweenPtr tween) {
    if (tweenDefaults().logBehaviour == LogBehaviour::Verbose) {
        log::info("Tween added{}", tween->id().empty() ? "" : ": " + tween->id());
    }
    tweens_.push_back(tween);
    return tween;
}

std::size_t Tweens::activeCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                                  [](const TweenPtr& t) { return grouped(*t); }));
}

std::size_t Tweens::playingCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(),
                      [](const TweenPtr& t) { return grouped(*t) && t->isPlaying(); }));
}

std::vector<TweenPtr> Tweens::playingTweens() const {
    std::vector<TweenPtr> out;
    for (const TweenPtr& t : tweens_) {
        if (grouped(*t) && t->isPlaying()) {
            out.push_back(t);
        }
    }
    return out;
}

std::vector<TweenPtr> Tweens::tweensById(std::string_view id) const {
    std::vector<TweenPtr> out;
    for (const TweenPtr& t : tweens_) {
        // A tween without a name has an empty id, so an empty `id` must match nothing rather than
        // the unnamed tweens.
        if (grouped(*t) && !id.empty() && t->id() == id) {
            out.push_back(t);
        }
    }
    return out;
}

std::vector<TweenPtr> Tweens::tweensOfTarget(const Object& target) const {
    std::vector<TweenPtr> out;
    for (const TweenPtr& t : tweens_) {
        if (grouped(*t) && t->target() == &target) {
            out.push_back(t);
        }
    }
    return out;
}

// Returns how many tweens were chosen, not how many changed: if killing the first also kills the
// second through a callback, the second still counts.
std::size_t Tweens::forEachOf(const std::function<bool(const Tween&)>& select,
                              const std::function<void(Tween&)>& apply) {
    // By index over a snapshot: a callback run by `apply` may add or kill tweens.
    std::vector<TweenPtr> chosen;
    for (const TweenPtr& t : tweens_) {
        if (grouped(*t) && select(*t)) {
            chosen.push_back(t);
        }
    }
    for (const TweenPtr& t : chosen) {
        apply(*t);
    }
    return chosen.size();
}

void Tweens::killAll(bool complete) {
    forEachOf([](const Tween&) { return true; }, [complete](Tween& t) { t.kill(complete); });
}

std::size_t Tweens::killTarget(const Object& target, bool complete) {
    return forEachOf([&target](const Tween& t) { return t.target() == &target; },
                     [complete](Tween& t) { t.kill(complete); });
}

std::size_t Tweens::killId(std::string_view id, bool complete) {
    return forEachOf([id](const Tween& t) { return !id.empty() && t.id() == id; },
                     [complete](Tween& t) { t.kill(complete); });
}

namespace {
void apply(Tweens::Control what, Tween& t) {
    switch (what) {
    case Tweens::Control::Play:
        t.play();
        return;
    case Tweens::Control::Pause:
        t.pause();
        return;
    case Tweens::Control::TogglePause:
        t.togglePause();
        return;
    case Tweens::Control::Restart:
        // Restart and Rewind use the default argument, so the delay runs again.
        t.restart();
        return;
    case Tweens::Control::Rewind:
        t.rewind();
        return;
    case Tweens::Control::Complete:
        t.complete();
        return;
    case Tweens::Control::PlayBackwards:
        t.playBackwards();
        return;
    case Tweens::Control::PlayForward:
        t.playForward();
        return;
    case Tweens::Control::Flip:
        t.flip();
        return;
    }
}
} // namespace

std::size_t Tweens::control(Control what) {
    return forEachOf([](const Tween&) { return true; }, [what](Tween& t) { apply(what, t); });
}

std::size_t Tweens::control(Control what, std::string_view id) {
    return forEachOf([id](const Tween& t) { return !id.empty() && t.id() == id; },
                     [what](Tween& t) { apply(what, t); });
}

std::size_t Tweens::control(Control what, const Object& target) {
    return forEachOf([&target](const Tween& t) { return t.target() == &target; },
                     [what](Tween& t) { apply(what, t); });
}

std::size_t Tweens::goTo(std::string_view id, float seconds, bool andPlay) {
    return forEachOf([id](const Tween& t) { return !id.empty() && t.id() == id; },
                     [seconds, andPlay](Tween& t) { t.goTo(seconds, andPlay); });
}

void Tweens::setTimeScale(float scale) {
    timeScale_ = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
}

float Tweens::random() {
    // splitmix64: small, fast and the same on every platform.
    std::uint64_t z = (randomState_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The shift leaves the top 24 bits, which a float holds exactly; dividing by 16777216 (2 to
    // the 24th) gives at most 16777215/16777216, so never 1.
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

void Tweens::advanceAll() {
    const Time& time = player_.time();
    advance(UpdateType::Normal, time.deltaTime(), time.unscaledDeltaTime());
}

void Tweens::manualUpdate(float seconds, float unscaledSeconds) {
    advance(UpdateType::Manual, seconds, unscaledSeconds);
}

void Tweens::advance(UpdateType type, float seconds, float unscaledSeconds) {
    // The library's own time scale applies to both clocks: at 0.5, an unscaled frame of 0.02 s
    // moves tweens on by 0.01 s.
    float scaled = seconds * timeScale_;
    float unscaled = unscaledSeconds * timeScale_;
    // Tweens added by callbacks land past `count` and wait for the next pass. The vector owns
    // every tween until the sweep below, so raw pointers stay valid though it may grow.
    std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* tween = tweens_[i].get();
        if (tween->updateType() != type) {
            continue;
        }
        // Caught for each tween, so one failing callback does not stop the rest of the pass; the
        // error itself does not kill the tween.
        try {
            tween->advance(tween->usesUnscaledTime() ? unscaled : scaled);
        } catch (const std::exception& e) {
            log::error("Tween callback failed: {}", e.what());
        }
    }
    // Done after the loop because erasing inside it would shift the indices. It covers tweens of
    // every update type, not just this pass's.
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->isActive() || t->isInSequence(); });
}

} // namespace lk
