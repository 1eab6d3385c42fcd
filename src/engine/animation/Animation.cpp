/*
 * Plays keyframed clips on the component's own transform. Clips and states are parallel vectors:
 * syncStates() rebuilds the states when a clip is added or fields change, and sample() and
 * update() pair the two by index. play() rewinds and enables one state, update() advances the
 * enabled ones by frame time scaled by their speed, and the clip writes the pose.
 */
#include "engine/animation/Animation.h"

#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace lk {

namespace {
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
}

std::size_t Animation::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == name) {
            return i;
        }
    }
    return kNone;
}

void Animation::syncStates() {
    std::vector<AnimationClipState> states;
    states.reserve(clips_.size());
    for (const AnimationClip& c : clips_) {
        AnimationClipState s;
        // Looks in the old states_, which is why the new vector is built apart and moved in last.
        // A clip kept by name keeps its time, speed and enabled flag, while its length is read
        // anew. Pointers obtained from state() dangle after this.
        if (AnimationClipState* old = state(c.name)) {
            s = *old;
        }
        s.name = c.name;
        s.length = c.length();
        states.push_back(std::move(s));
    }
    states_ = std::move(states);
}

void Animation::addClip(AnimationClip c) {
    std::size_t at = indexOf(c.name);
    if (at == kNone) {
        clips_.push_back(std::move(c));
    } else {
        clips_[at] = std::move(c);
    }
    syncStates();
}

const AnimationClip* Animation::getClip(std::string_view name) const {
    std::size_t at = indexOf(name);
    return at == kNone ? nullptr : &clips_[at];
}

AnimationClipState* Animation::state(std::string_view name) {
    for (AnimationClipState& s : states_) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

bool Animation::play(std::string_view name) {
    AnimationClipState* chosen = state(name);
    // Checked before anything is disabled, so an unknown name leaves the current clip playing.
    if (chosen == nullptr) {
        return false;
    }
    for (AnimationClipState& s : states_) {
        s.enabled = false;
    }
    chosen->time = 0;
    chosen->enabled = true;
    return true;
}

void Animation::stop() {
    for (AnimationClipState& s : states_) {
        s.enabled = false;
        s.time = 0;
    }
}

bool Animation::isPlaying() const {
    for (const AnimationClipState& s : states_) {
        if (s.enabled) {
            return true;
        }
    }
    return false;
}

bool Animation::isPlaying(std::string_view name) const {
    for (const AnimationClipState& s : states_) {
        if (s.name == name) {
            return s.enabled;
        }
    }
    return false;
}

void Animation::sample() {
    Transform* target = transform();
    if (target == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].enabled) {
            clips_[i].sample(*target, states_[i].time);
        }
    }
}

void Animation::start() {
    if (playAutomatically && !clip.empty()) {
        play(clip);
        sample();
    }
}

void Animation::update() {
    float dt = Player::get().time().deltaTime();
    for (std::size_t i = 0; i < states_.size(); ++i) {
        AnimationClipState& s = states_[i];
        if (!s.enabled) {
            continue;
        }
        s.time += dt * s.speed;
        if (s.time >= s.length) {
            if (clips_[i].loop && s.length > 0) {
                // Carries the overshoot into the next round: length 2 and time 2.3 give 0.3.
                s.time = std::fmod(s.time, s.length);
            } else {
                // Clamped and sampled before the state is disabled, otherwise the object would
                // stay at the previous frame's pose. A looping clip of length 0 ends here too,
                // since fmod by zero gives NaN.
                s.time = s.length;
                clips_[i].sample(*transform(), s.time);
                s.enabled = false;
                s.time = 0;
                continue;
            }
        }
        clips_[i].sample(*transform(), s.time);
    }
}

} // namespace lk
