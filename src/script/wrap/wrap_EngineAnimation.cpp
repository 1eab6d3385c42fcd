// Animations for scripts: the legacy lk.Animation with its clip states (lk.AnimationState), and
// the skeletal graphic lk.SkeletonAnimation with its state (skeleton.state:SetAnimation(0,
// "run", true)) and track entries (lk.TrackEntry).

#include "engine/animation/Animation.h"
#include "engine/skeletal/SkeletonAnimation.h"
#include "engine/skeletal/SkeletonUIGraphic.h"
#include "engine/ui/Graphic.h"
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
    lk::Behaviour* owner = s.owner.get();
    if (auto* world = dynamic_cast<lk::SkeletonAnimation*>(owner)) {
        return world->state();
    }
    if (auto* ui = dynamic_cast<lk::SkeletonUIGraphic*>(owner)) {
        return ui->state();
    }
    throw std::invalid_argument("lk.SkeletonState: its skeleton is destroyed");
}

// A script handler for an entry's or a state's events: fn(entry, name, intValue, floatValue,
// stringValue).
std::function<void(lk::TrackEntry&, const lk::EventKey&)> eventHandler(lua::LuaFunction f) {
    if (!f) {
        return nullptr;
    }
    return [f](lk::TrackEntry& e, const lk::EventKey& k) {
        f.call(e.shared_from_this(), k.name, k.intValue, k.floatValue, k.stringValue);
    };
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
        .property(
            "mixDuration", [](const std::shared_ptr<lk::TrackEntry>& e) { return e->mixDuration; },
            [](std::shared_ptr<lk::TrackEntry>& e, float s) { e->mixDuration = s; })
        .getter("mixTime", [](const std::shared_ptr<lk::TrackEntry>& e) { return e->mixTime(); })
        .getter("delay", [](const std::shared_ptr<lk::TrackEntry>& e) { return e->delay; })
        .getter("animationTime",
                [](const std::shared_ptr<lk::TrackEntry>& e) { return e->animationTime(); })
        .getter("completedLoops",
                [](const std::shared_ptr<lk::TrackEntry>& e) { return e->completedLoops(); })
        // fn(entry, name, intValue, floatValue, stringValue) for each event the entry passes.
        .method("OnEvent", [](std::shared_ptr<lk::TrackEntry>& e,
                              lua::LuaFunction f) { e->onEvent = eventHandler(f); })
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
        // Queued after the track's last animation (delay: seconds after it starts; 0 or less,
        // after it ends); nil for an unknown animation name.
        .method("AddAnimation",
                [](ScriptSkeletonState& s, int track, const std::string& name, bool loop,
                   std::optional<float> delay) {
                    return entryOrNone(
                        skeletonState(s).addAnimation(track, name, loop, delay.value_or(0)));
                })
        .method("SetMix", [](ScriptSkeletonState& s, const std::string& from, const std::string& to,
                             float seconds) { skeletonState(s).setMix(from, to, seconds); })
        .property(
            "defaultMix", [](ScriptSkeletonState& s) { return skeletonState(s).defaultMix; },
            [](ScriptSkeletonState& s, float v) { skeletonState(s).defaultMix = v; })
        // fn(entry, name, intValue, floatValue, stringValue) for every event of every track.
        .method("OnEvent", [](ScriptSkeletonState& s,
                              lua::LuaFunction f) { skeletonState(s).onEvent = eventHandler(f); })
        .method("GetCurrent",
                [](ScriptSkeletonState& s, int track) {
                    return entryOrNone(skeletonState(s).current(track));
                })
        .method("ClearTrack",
                [](ScriptSkeletonState& s, int track) { skeletonState(s).clearTrack(track); })
        .method("ClearTracks", [](ScriptSkeletonState& s) { skeletonState(s).clearTracks(); })
        .getter("trackCount", [](ScriptSkeletonState& s) { return skeletonState(s).trackCount(); });

    lua::ClassBinder<lk::SkeletonAnimation>(L, "lk.SkeletonAnimation")
        .base<lk::Renderer>()
        .field("animationName", &lk::SkeletonAnimation::animationName)
        .field("loop", &lk::SkeletonAnimation::loop)
        .field("timeScale", &lk::SkeletonAnimation::timeScale)
        .getter("skin", [](const lk::SkeletonAnimation& a) { return a.skin; })
        // False (nothing changes) for a skin the skeleton lacks.
        .method("SetSkin", &lk::SkeletonAnimation::setSkin)
        .getter("state", [](lk::SkeletonAnimation& a) {
            return ScriptSkeletonState{lk::Handle<lk::Behaviour>(&a)};
        });

    // The skeleton as a UI graphic on a canvas.
    lua::ClassBinder<lk::SkeletonUIGraphic>(L, "lk.SkeletonUIGraphic")
        .base<lk::Graphic>()
        .field("animationName", &lk::SkeletonUIGraphic::animationName)
        .field("loop", &lk::SkeletonUIGraphic::loop)
        .field("timeScale", &lk::SkeletonUIGraphic::timeScale)
        .getter("skin", [](const lk::SkeletonUIGraphic& a) { return a.skin; })
        .method("SetSkin", &lk::SkeletonUIGraphic::setSkin)
        .getter("state", [](lk::SkeletonUIGraphic& a) {
            return ScriptSkeletonState{lk::Handle<lk::Behaviour>(&a)};
        });
}

} // namespace lumenkite
