// Animations for scripts: the legacy lk.Animation with its clip states (lk.AnimationState), and
// the skeletal graphic lk.SkeletonAnimation with its state (skeleton.state:SetAnimation(0,
// "run", true)) and track entries (lk.TrackEntry).

#include "engine/animation/Animation.h"
#include "engine/skeletal/SkeletonAnimation.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"
#include "script/wrap/ScriptValues.h"

#include <stdexcept>

namespace lumenkite {

namespace {

// A clip state as scripts reach it: through its component, by clip name, so it reads as
// missing once the component or the clip is gone.
struct ScriptClipState {
    lk::Handle<lk::Animation> owner;
    std::string name;

    lk::AnimationClipState& get() const {
        lk::Animation* a = owner.get();
        lk::AnimationClipState* s = a ? a->state(name) : nullptr;
        if (s == nullptr) {
            throw std::invalid_argument("lk.AnimationState: clip '" + name + "' is gone");
        }
        return *s;
    }
};

lk::AnimationState& skeletonState(const ScriptSkeletonState& s) {
    lk::SkeletonAnimation* owner = s.owner.get();
    if (owner == nullptr) {
        throw std::invalid_argument("lk.SkeletonState: its skeleton animation is destroyed");
    }
    return owner->state();
}

using EntryOrNone = std::optional<std::shared_ptr<lk::TrackEntry>>;
EntryOrNone entryOrNone(std::shared_ptr<lk::TrackEntry> e) {
    return e ? EntryOrNone(std::move(e)) : std::nullopt;
}

} // namespace
} // namespace lumenkite

namespace lumenkite::lua {
template <>
struct IsBoundValue<ScriptClipState> : std::true_type {};
} // namespace lumenkite::lua

namespace lumenkite {

void bindEngineAnimation(lua_State* L) {
    lua::ClassBinder<ScriptClipState>(L, "lk.AnimationState")
        .getter("name", [](const ScriptClipState& s) { return s.name; })
        .getter("length", [](const ScriptClipState& s) { return s.get().length; })
        .property(
            "time", [](const ScriptClipState& s) { return s.get().time; },
            [](ScriptClipState& s, float t) { s.get().time = t; })
        .property(
            "speed", [](const ScriptClipState& s) { return s.get().speed; },
            [](ScriptClipState& s, float v) { s.get().speed = v; })
        .property(
            "enabled", [](const ScriptClipState& s) { return s.get().enabled; },
            [](ScriptClipState& s, bool on) { s.get().enabled = on; });

    lua::ClassBinder<lk::Animation>(L, "lk.Animation")
        .base<lk::Behaviour>()
        .field("clip", &lk::Animation::clip)
        .field("playAutomatically", &lk::Animation::playAutomatically)
        .getter("clipCount", &lk::Animation::clipCount)
        .getter("isPlaying", [](const lk::Animation& a) { return a.isPlaying(); })
        .method("IsPlaying",
                [](const lk::Animation& a, const std::string& n) { return a.isPlaying(n); })
        // The state of a clip, or nil when the component has no such clip.
        .method("GetState",
                [](lk::Animation& a, const std::string& name) -> std::optional<ScriptClipState> {
                    if (a.state(name) == nullptr) {
                        return std::nullopt;
                    }
                    return ScriptClipState{lk::Handle<lk::Animation>(&a), name};
                })
        .method("Play",
                [](lk::Animation& a, std::optional<std::string> name) {
                    return name ? a.play(*name) : a.play();
                })
        .method("Stop", &lk::Animation::stop)
        .method("Sample", &lk::Animation::sample);

    lua::ClassBinder<std::shared_ptr<lk::TrackEntry>>(L, "lk.TrackEntry")
        .getter("trackIndex",
                [](const std::shared_ptr<lk::TrackEntry>& e) { return e->trackIndex(); })
        .getter("animationName",
                [](const std::shared_ptr<lk::TrackEntry>& e) { return e->animationName(); })
        .getter("duration", [](const std::shared_ptr<lk::TrackEntry>& e) { return e->duration(); })
        .property(
            "loop", [](const std::shared_ptr<lk::TrackEntry>& e) { return e->loop(); },
            [](std::shared_ptr<lk::TrackEntry>& e, bool loop) { e->setLoop(loop); })
        .property(
            "timeScale", [](const std::shared_ptr<lk::TrackEntry>& e) { return e->timeScale; },
            [](std::shared_ptr<lk::TrackEntry>& e, float s) { e->timeScale = s; })
        .getter("trackTime",
                [](const std::shared_ptr<lk::TrackEntry>& e) { return e->trackTime(); })
        .getter("isComplete",
                [](const std::shared_ptr<lk::TrackEntry>& e) { return e->isComplete(); })
        // Called at the end of every cycle (a looping entry) or once (played once).
        .method("OnComplete", [](std::shared_ptr<lk::TrackEntry>& e, lua::LuaFunction f) {
            if (!f) {
                e->onComplete = nullptr;
                return;
            }
            std::weak_ptr<lk::TrackEntry> weak = e;
            e->onComplete = [f, weak](lk::TrackEntry&) {
                if (auto entry = weak.lock()) {
                    f.call(entry);
                }
            };
        });

    lua::ClassBinder<ScriptSkeletonState>(L, "lk.SkeletonState")
        // The new entry, or nil for an unknown animation name (the track is kept).
        .method("SetAnimation",
                [](ScriptSkeletonState& s, int track, const std::string& name, bool loop) {
                    return entryOrNone(skeletonState(s).setAnimation(track, name, loop));
                })
        .method("GetCurrent",
                [](ScriptSkeletonState& s, int track) {
                    return entryOrNone(skeletonState(s).current(track));
                })
        .method("ClearTrack",
                [](ScriptSkeletonState& s, int track) { skeletonState(s).clearTrack(track); })
        .method("ClearTracks", [](ScriptSkeletonState& s) { skeletonState(s).clearTracks(); })
        .getter("trackCount", [](ScriptSkeletonState& s) { return skeletonState(s).trackCount(); });

    lua::ClassBinder<lk::SkeletonAnimation>(L, "lk.SkeletonAnimation")
        .base<lk::Behaviour>()
        .field("animationName", &lk::SkeletonAnimation::animationName)
        .field("loop", &lk::SkeletonAnimation::loop)
        .field("timeScale", &lk::SkeletonAnimation::timeScale)
        .getter("state", [](lk::SkeletonAnimation& a) {
            return ScriptSkeletonState{lk::Handle<lk::SkeletonAnimation>(&a)};
        });
}

} // namespace lumenkite
