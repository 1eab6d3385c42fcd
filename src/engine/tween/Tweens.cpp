#include "engine/tween/Tweens.h"

#include "engine/log/Log.h"
#include "engine/player/Player.h"

#include <algorithm>
#include <exception>

namespace lk {

namespace {
// The library lives in the player's Tween hook, which holds the only owning reference: it goes
// away with the player. These remember which player it belongs to.
std::weak_ptr<Tweens> g_library;
Player* g_libraryPlayer = nullptr;
} // namespace

Tweens::Tweens(Player& player) : player_(player) {}

Tweens::~Tweens() {
    for (const TweenPtr& tween : tweens_) {
        tween->kill();
    }
}

Tweens& Tweens::get() {
    Player& player = Player::get();
    if (auto library = g_library.lock(); library && g_libraryPlayer == &player) {
        return *library;
    }
    auto library = std::make_shared<Tweens>(player);
    player.addHook(FramePhase::Tween, [library] { library->advanceAll(); });
    g_library = library;
    g_libraryPlayer = &player;
    return *library;
}

TweenPtr Tweens::add(TweenPtr tween) {
    tweens_.push_back(tween);
    return tween;
}

std::size_t Tweens::activeCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                                  [](const TweenPtr& t) { return t->isActive(); }));
}

void Tweens::killAll(bool complete) {
    // By index: a completion callback may add tweens.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        TweenPtr tween = tweens_[i];
        tween->kill(complete);
    }
}

std::size_t Tweens::killTarget(const Object& target, bool complete) {
    std::size_t killed = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        TweenPtr tween = tweens_[i];
        if (tween->isActive() && tween->target() == &target) {
            tween->kill(complete);
            ++killed;
        }
    }
    return killed;
}

float Tweens::random() {
    // splitmix64: small, fast and the same on every platform.
    std::uint64_t z = (randomState_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

void Tweens::advanceAll() {
    const Time& time = player_.time();
    float scaled = time.deltaTime();
    float unscaled = time.unscaledDeltaTime();
    // Tweens added by callbacks land past `count` and wait for the next frame. The vector owns
    // every tween until the sweep below, so raw pointers stay valid though it may grow.
    std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* tween = tweens_[i].get();
        try {
            tween->advance(tween->usesUnscaledTime() ? unscaled : scaled);
        } catch (const std::exception& e) {
            log::error("Tween callback failed: {}", e.what());
        }
    }
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->isActive(); });
}

} // namespace lk
