// The functions scripts call as LuaMgr.<name> that reach the engine's UI events, canvases and
// legacy animations.

#include "engine/animation/Animation.h"
#include "engine/object/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/widgets/Dropdown.h"
#include "script/LuaMgr.h"
#include "script/bridge/LuaObjects.h"

#include <optional>
#include <stdexcept>
#include <string_view>

namespace lumenkite {

namespace {

// Translates the scripts' event names to the engine's kinds. The match is exact, and the word
// order differs for the last one: "dragEnd" becomes EndDrag.
std::optional<lk::EventKind> pointerKindOf(std::string_view eType) {
    if (eType == "pointClick") {
        return lk::EventKind::PointerClick;
    }
    if (eType == "beginDrag") {
        return lk::EventKind::BeginDrag;
    }
    if (eType == "drag") {
        return lk::EventKind::Drag;
    }
    if (eType == "dragEnd") {
        return lk::EventKind::EndDrag;
    }
    return std::nullopt;
}

// Checks an object argument from a script and gives it back as a reference. `what` starts the
// message: a null animation yields "the animation is nil or destroyed".
template <class T>
T& required(T* object, const char* what) {
    if (object == nullptr) {
        throw std::invalid_argument(std::string(what) + " is nil or destroyed");
    }
    return *object;
}

} // namespace

void LuaMgr::ResetAnimation(lk::Animation* animation, const std::string& name) {
    lk::Animation& a = required(animation, "the animation");
    lk::AnimationClipState* state = a.state(name);
    if (state == nullptr) {
        return;
    }
    // The order matters: the clip is started, rewound to time 0 and sampled at once so that the
    // pose is applied now. Only then is its state disabled, which keeps it from running on from
    // that pose.
    a.play(name);
    state->time = 0;
    a.sample();
    state->enabled = false;
}

std::vector<lk::Canvas*> LuaMgr::GetComponentsInChildren(lk::Transform* s) {
    lk::Transform& t = required(s, "the transform");
    std::vector<lk::Canvas*> out;
    // A transform without a scene object gives an empty list, not an error.
    if (t.sceneObject() != nullptr) {
        t.sceneObject()->getComponentsInChildren(out);
    }
    return out;
}

void LuaMgr::ExecuteFunction(lk::SceneObject* obj, const std::string& eType) {
    // The name is checked before the object, so an unknown name returns quietly even when `obj` is
    // null; with a known name a null object throws.
    std::optional<lk::EventKind> kind = pointerKindOf(eType);
    if (!kind) {
        return;
    }
    lk::PointerEventData data(lk::EventSystem::current());
    lk::executeEvent(&required(obj, "the object"), *kind, data);
}

void LuaMgr::DropdownValueChanged(lk::Dropdown* dropdown, lua::LuaFunction callBack) {
    lk::Dropdown& d = required(dropdown, "the dropdown");
    // Rejected here, so the script learns of the mistake when it registers and not at some later
    // change of value.
    if (!callBack) {
        throw std::invalid_argument("the callback is nil");
    }
    // The listener keeps a handle instead of a raw pointer and resolves it at each change. The new
    // value itself is not passed on; the script reads it from the dropdown.
    d.onValueChanged.addListener(
        [self = lk::Handle<lk::Dropdown>(&d), callBack](int) { callBack.call(self.get()); });
}

} // namespace lumenkite
