/*
 * Keeps the list of enabled event systems and drives the front one from a player hook each frame.
 * A frame fits the canvases, sends key events to the selected object, then passes the input to the
 * pointer records. Selection changes run through one guarded method that sends Deselect and
 * Select.
 */
#include "engine/ui/events/EventSystem.h"

#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/events/GraphicHitTest.h"

#include <algorithm>

namespace lk {

namespace {

// Enabled event systems in the order they were enabled; the first is current.
std::vector<EventSystem*>& enabledSystems() {
    static std::vector<EventSystem*> list;
    return list;
}

} // namespace

EventSystem::EventSystem() = default;

EventSystem::~EventSystem() {
    std::erase(enabledSystems(), this);
}

EventSystem* EventSystem::current() {
    const auto& list = enabledSystems();
    return list.empty() ? nullptr : list.front();
}

void EventSystem::onEnable() {
    enabledSystems().push_back(this);
    if (Player* p = Player::current()) {
        hookOwner_ = p;
        hook_ = p->addHook(FramePhase::AfterInput, [this, p] {
            // Each enabled system has its own hook, but only the front of the list works. When
            // that one is disabled, the next takes over without installing anything.
            if (current() == this) {
                process(p->input());
            }
        });
    }
}

void EventSystem::onDisable() {
    std::erase(enabledSystems(), this);
    // The stored player is only compared, not used, until it proves to be the running one; a
    // player that has ended must not be called.
    if (hookOwner_ != nullptr && hookOwner_ == Player::current()) {
        hookOwner_->removeHook(hook_);
    }
    hookOwner_ = nullptr;
    pointers_.reset();
}

void EventSystem::setSelectedObject(SceneObject* object) {
    BaseEventData data(this);
    setSelectedObject(object, data);
}

void EventSystem::setSelectedObject(SceneObject* object, BaseEventData& data) {
    // Deselect and Select handlers may call back into this method. Refusing the nested call keeps
    // the pair of events matched to one change.
    if (selecting_) {
        log::error("The selection cannot change to '{}' while it is changing",
                   object != nullptr ? object->path() : "nothing");
        return;
    }
    if (object == selected_.get()) {
        return;
    }
    selecting_ = true;
    // During Deselect the old object still reads as selected; during Select the new one already
    // does.
    executeEvent(selected_.get(), EventKind::Deselect, data);
    selected_ = object;
    executeEvent(object, EventKind::Select, data);
    selecting_ = false;
}

void EventSystem::raycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) const {
    raycastGraphics(screenPoint, out);
}

bool EventSystem::isPointerOverObject(int pointerId) const {
    const PointerEventData* d = pointers_.find(pointerId);
    return d != nullptr && d->pointerEnter.get() != nullptr;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
    return pointers_.find(pointerId);
}

void EventSystem::sendKeyEvents(const Input& input) {
    SceneObject* selected = selected_.get();
    if (selected == nullptr) {
        return;
    }
    BaseEventData data(this);
    executeEvent(selected, EventKind::UpdateSelected, data);
    // An UpdateSelected handler may have moved the selection or destroyed the object, and then
    // this frame's Return and Escape are not delivered.
    if (!sendNavigationEvents || selected_.get() != selected) {
        return;
    }
    if (input.getKeyDown(Key::Return)) {
        BaseEventData submit(this);
        executeEvent(selected, EventKind::Submit, submit);
    }
    if (input.getKeyDown(Key::Escape)) {
        BaseEventData cancel(this);
        executeEvent(selected, EventKind::Cancel, cancel);
    }
}

void EventSystem::process(const Input& input) {
    // Hit-testing reads the canvases' rectangles, which follow the screen.
    Canvas::fitAllToScreen();
    if (selected_.id() != kNoObject) {
        // Keys go before pointers, so Submit reaches the object selected before this frame's
        // presses are handled.
        sendKeyEvents(input);
    }
    pointers_.process(*this, input);
}

} // namespace lk
