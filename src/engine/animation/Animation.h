#pragma once
// The legacy animation component: named clips that pose their object's transform, one state per
// clip with its time and enabled flag.
//
// Play(name) rewinds the clip, enables its state and disables the others; every frame the
// enabled state advances with game time and poses the object. A clip that is not looping stops
// at its end, posed at its last key; a looping one wraps. Sample() poses the object from the
// enabled states at once, without advancing them; a state can be disabled to hold a pose.

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace lk {

struct AnimationClipState {
    std::string name;
    float time = 0;
    float speed = 1;
    bool enabled = false;
    float length = 0;
};

class Animation : public Behaviour {
    LK_CLASS(Animation, Behaviour)
public:
    Animation() = default;

    // The clip played when the component starts with playAutomatically.
    std::string clip;
    bool playAutomatically = true;

    const std::vector<AnimationClip>& clips() const { return clips_; }
    // Adds (or replaces) the clip of the same name.
    void addClip(AnimationClip clip);
    const AnimationClip* getClip(std::string_view name) const;
    std::size_t clipCount() const { return clips_.size(); }

    // The state of clip `name`, or null when there is no such clip.
    AnimationClipState* state(std::string_view name);
    // False when there is no such clip.
    bool play(std::string_view name);
    bool play() { return play(clip); }
    void stop();
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // Poses the object from every enabled state at its time.
    void sample();

    void start() override;
    void update() override;

    static void describe(TypeBuilder<Animation>& t) {
        t.field("clip", &Animation::clip)
            .field("playAutomatically", &Animation::playAutomatically)
            .field("clips", &Animation::clips_);
    }

protected:
    void onFieldsChanged() override { syncStates(); }

private:
    void syncStates();
    std::size_t indexOf(std::string_view name) const;

    std::vector<AnimationClip> clips_;
    std::vector<AnimationClipState> states_; // one per clip, same order
};

} // namespace lk
