#pragma once
// Values that the wrap files hand to scripts by copy (lk.Ray, lk.Touch, lk.RaycastHit, UI event
// references, tweens …): their C++ types and their marking as bound values. Every wrap file that
// converts one of them includes this header, so each conversion sees the same marking.

#include "engine/input/Input.h"
#include "engine/object/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ray.h"
#include "engine/skeletal/AnimationState.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenParams.h"
#include "engine/ui/events/EventData.h"
#include "script/bridge/LuaFunction.h"
#include "script/bridge/LuaObjects.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace lk {
class Behaviour;
} // namespace lk

namespace lumenkite {

// A ray-cast hit as scripts keep it: the collider by handle, so a hit kept past the collider's
// destruction reads its collider as nil.
struct ScriptRaycastHit {
    lk::Handle<lk::Collider> collider;
    lk::Vec3 point;
    float distance = 0;
    lk::Vec3 normal;
};

// One listener list of a UI component (button.onClick, field.onEndEdit …): the component by
// handle and the way to reach the list in it.
struct ScriptEvent {
    struct Access {
        virtual ~Access() = default;
        virtual void add(lk::Object& owner, const lua::LuaFunction& f) const = 0;
        // False when the function was not added to this list.
        virtual bool remove(lk::Object& owner, const lua::LuaFunction& f) const = 0;
        virtual void removeAll(lk::Object& owner) const = 0;
        virtual std::size_t count(lk::Object& owner) const = 0;
    };
    lk::Handle<lk::Object> owner;
    std::shared_ptr<const Access> access;
};

// The animation state of a skeletal graphic (skeleton.state).
// The owner is a SkeletonAnimation or a SkeletonUIGraphic.
struct ScriptSkeletonState {
    lk::Handle<lk::Behaviour> owner;
};

// A coroutine's wait (coroutine.yield(lk.WaitForSeconds(1))).
struct ScriptWait {
    enum class Kind { Frames, Seconds, Until };
    Kind kind = Kind::Frames;
    double amount = 1;
    lua::LuaFunction condition;
    // A condition of the host's own (tween:WaitForCompletion()); used instead of `condition`.
    std::function<bool()> done;
};

// A custom ease made by lk.EaseFactory, for tween:SetEase.
struct ScriptEase {
    lk::EaseFunction function;
};

} // namespace lumenkite

namespace lumenkite::lua {

template <>
struct IsBoundValue<lk::Ray> : std::true_type {};
template <>
struct IsBoundValue<lk::Touch> : std::true_type {};
template <>
struct IsBoundValue<lk::PointerEventData> : std::true_type {};
template <>
struct IsBoundValue<ScriptRaycastHit> : std::true_type {};
template <>
struct IsBoundValue<ScriptEvent> : std::true_type {};
template <>
struct IsBoundValue<ScriptSkeletonState> : std::true_type {};
template <>
struct IsBoundValue<std::shared_ptr<lk::TrackEntry>> : std::true_type {};
template <>
struct IsBoundValue<lk::TweenPtr> : std::true_type {};
template <>
struct IsBoundValue<ScriptWait> : std::true_type {};
template <>
struct IsBoundValue<ScriptEase> : std::true_type {};
template <>
struct IsBoundValue<lk::TweenParams> : std::true_type {};

} // namespace lumenkite::lua
