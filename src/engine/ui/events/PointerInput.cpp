/*
 * Turns mouse and touch state into hover, press, click, scroll and drag events. Each frame
 * process() takes touches if there are any, otherwise the mouse, and skips the mouse work when
 * nothing about it has changed. A pointer's persistent record is raycast first, then goes through
 * press and release, and then dragging; the steps hand over to each other through fields such as
 * `pointerPress`, `pointerDrag` and `dragging`. Handlers run in the middle of these steps and may
 * alter the scene, so objects are held by handle and looked up again.
 */
#include "engine/ui/events/PointerInput.h"

#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/scene/PlacementStamp.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/events/GraphicPlacements.h"

#include <algorithm>
#include <vector>

namespace lk {

namespace {

// Record ids of the mouse buttons; touches use their finger id as key in the same map.
constexpr int kLeft = -1, kRight = -2, kMiddle = -3;

bool contains(const std::vector<Handle<SceneObject>>& list, const SceneObject* o) {
    return std::any_of(list.begin(), list.end(), [&](const auto& h) { return h.get() == o; });
}

// The nearest object that is, or lies above, both `a` and `b`; an object counts as its own
// ancestor. Null when either is null or they share no root.
SceneObject* commonAncestor(SceneObject* a, SceneObject* b) {
    for (SceneObject* x = a; x != nullptr; x = x->parent()) {
        for (SceneObject* y = b; y != nullptr; y = y->parent()) {
            if (x == y) {
                return x;
            }
        }
    }
    return nullptr;
}

// Without a player the time is 0, so press() then sees no time between clicks.
double now() {
    Player* p = Player::current();
    return p != nullptr ? p->time().unscaledTime() : 0;
}

} // namespace

void handlePointerExitAndEnter(PointerEventData& d, SceneObject* target) {
    SceneObject* old = d.pointerEnter.get();
    if (target == nullptr || old == nullptr) {
        // Everything hovered is left.
        std::vector<Handle<SceneObject>> left = std::move(d.hovered);
        // The list is moved out first, so handlers that touch `d.hovered` cannot disturb the loop
        // below, which runs from the last entered to the first.
        d.hovered.clear();
        for (auto it = left.rbegin(); it != left.rend(); ++it) {
            executeEvent(it->get(), EventKind::PointerExit, d);
        }
        d.pointerEnter = nullptr;
        if (target == nullptr) {
            return;
        }
        old = nullptr;
    }
    if (old == target) {
        return;
    }
    // With A and B both children of P, moving from A to B exits A and enters B, while P hears
    // nothing. Moving from A to P only exits A, and moving from P to A only enters A.
    SceneObject* shared = commonAncestor(old, target);
    // Exits from the old object up to (not including) the shared ancestor.
    for (SceneObject* o = old; o != nullptr && o != shared; o = o->parent()) {
        executeEvent(o, EventKind::PointerExit, d);
        std::erase_if(d.hovered, [&](const auto& h) { return h.get() == o || !h; });
    }
    // Set between the two walks: exit handlers still see the old object here, enter handlers the
    // new one.
    d.pointerEnter = target;
    for (SceneObject* o = target; o != nullptr && o != shared; o = o->parent()) {
        if (!contains(d.hovered, o)) {
            executeEvent(o, EventKind::PointerEnter, d);
            d.hovered.emplace_back(o);
        }
    }
}

// Finds or creates the record for `pointerId` and clears `used`, so that each use of the record
// starts with an unconsumed event. The reference stays valid until the touch ends or reset() runs.
PointerEventData& PointerInput::record(EventSystem& system, int pointerId) {
    auto [it, fresh] = pointers_.try_emplace(pointerId, &system);
    if (fresh) {
        it->second.pointerId = pointerId;
        records_.push_back(&it->second);
    }
    it->second.eventSystem = &system;
    it->second.used = false;
    return it->second;
}

const PointerEventData* PointerInput::find(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() ? &it->second : nullptr;
}

// Only exits are sent: a press or drag in progress ends without pointer-up or end-drag. Clearing
// `mouseSeen_` makes the next mouse frame start with a zero delta and be processed in full.
void PointerInput::reset() {
    for (auto& [id, d] : pointers_) {
        handlePointerExitAndEnter(d, nullptr);
    }
    pointers_.clear();
    records_.clear();
    left_ = nullptr;
    mouseSeen_ = false;
}

void PointerInput::process(EventSystem& system, const Input& input) {
    if (input.touchCount() > 0) {
        processTouches(system, input);
    } else if (mouseUnchanged(system, input, input.mousePosition())) {
        for (PointerEventData* d : records_) {
            d->used = false;
        }
    } else {
        processMouse(system, input);
    }
}

void PointerInput::raycast(EventSystem& system, PointerEventData& d) {
    system.raycastAll(d.position, hits_);
    d.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
}

// A frame after motion or scrolling also counts as changed, because processMouse must run once
// more to write the zero delta back into the records. `left_` is null until the mouse has a left
// record.
bool PointerInput::mouseUnchanged(EventSystem& system, const Input& input, Vec2 position) {
    if (!mouseSeen_ || mouseMoved_ || !(position == lastMouse_) ||
        mouseStamp_ != PlacementStamp::current() || input.anyMouseButtonChange()) {
        return false;
    }
    Vec2 scroll = input.mouseScrollDelta();
    if (scroll.x != 0 || scroll.y != 0 || left_ == nullptr || !(left_->scrollDelta == Vec2{})) {
        return false;
    }
    const RaycastResult& was = left_->pointerCurrentRaycast;
    if (was.graphic.id() == kNoObject && !GraphicPlacements::current().anyCandidateAt(position)) {
        return true; // nothing was hit, and with the placement unchanged nothing can be
    }
    // Flags the placement does not follow (raycast targets, enabled graphics, filters,
    // cameras) may still have changed what is hit: ask again, at the cost of the graphics
    // under the pointer only.
    system.raycastAll(position, hits_);
    static const RaycastResult kNothing;
    const RaycastResult& now = hits_.empty() ? kNothing : hits_.front();
    // The same handle reads the same; other handles may both read as gone.
    auto same = [](const auto& a, const auto& b) { return a.id() == b.id() || a.get() == b.get(); };
    return same(now.object, was.object) && same(now.graphic, was.graphic) &&
           same(now.eventCamera, was.eventCamera) && now.worldPosition == was.worldPosition &&
           now.distance == was.distance && now.sortingOrder == was.sortingOrder;
}

// Casts one ray for the left record and shares its hit among all three buttons. Only the left
// record carries the wheel delta and drives hover.
void PointerInput::processMouse(EventSystem& system, const Input& input) {
    Vec2 position = input.mousePosition();
    Vec2 delta = mouseSeen_ ? position - lastMouse_ : Vec2{};
    lastMouse_ = position;
    mouseSeen_ = true;
    mouseMoved_ = delta.x != 0 || delta.y != 0;

    PointerEventData& left = record(system, kLeft);
    left_ = &left; // map nodes stay put; only reset() drops the mouse's records
    left.button = MouseButton::Left;
    left.position = position;
    left.delta = delta;
    raycast(system, left);
    RaycastResult hit = left.pointerCurrentRaycast;
    left.scrollDelta = input.mouseScrollDelta();
    if (left.scrollDelta.x != 0 || left.scrollDelta.y != 0) {
        executeHierarchy(hit.object.get(), EventKind::Scroll, left);
    }

    struct Button {
        int id;
        MouseButton button;
    };
    for (Button b : {Button{kLeft, MouseButton::Left}, Button{kRight, MouseButton::Right},
                     Button{kMiddle, MouseButton::Middle}}) {
        // For the left button this fetches the same record again, which also clears a `used` mark
        // left by a scroll handler before the press is sent.
        PointerEventData& d = record(system, b.id);
        d.button = b.button;
        d.position = position;
        d.delta = delta;
        d.pointerCurrentRaycast = hit;
        bool pressed = input.getMouseButtonDown(b.button);
        bool released = input.getMouseButtonUp(b.button);
        processButton(system, d, pressed, released);
        // Hover follows the left button's record, once the press and release are handled and
        // before dragging, so a drag sees where the pointer is now.
        if (b.id == kLeft && !released) {
            handlePointerExitAndEnter(d, d.pointerCurrentRaycast.object.get());
        }
        if (!released) {
            processDrag(system, d);
        }
    }
    // Read after the handlers have run, so placement changes they made do not by themselves force
    // another full frame; mouseUnchanged still compares what is hit.
    mouseStamp_ = PlacementStamp::current();
}

void PointerInput::processTouches(EventSystem& system, const Input& input) {
    for (const Touch& t : input.touches()) {
        PointerEventData& d = record(system, t.fingerId);
        d.button = MouseButton::Left;
        bool pressed = t.phase == TouchPhase::Began;
        bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A new touch has no earlier position to measure from, so its delta is zero.
        d.delta = pressed ? Vec2{} : t.position - d.position;
        d.position = t.position;
        raycast(system, d);
        // Touch hover is set at the press and cleared at the end; sliding onto another object in
        // between sends no enter or exit.
        if (pressed) {
            handlePointerExitAndEnter(d, d.pointerCurrentRaycast.object.get());
        }
        processButton(system, d, pressed, released);
        if (released) {
            handlePointerExitAndEnter(d, nullptr);
            // A finger id equal to the left button's id shares its record, so the pointer to it
            // must go before the record is erased.
            if (t.fingerId == kLeft) {
                left_ = nullptr;
            }
            std::erase(records_, &d);
            pointers_.erase(t.fingerId);
        } else {
            processDrag(system, d);
        }
    }
}

void PointerInput::processButton(EventSystem& system, PointerEventData& d, bool pressed,
                                 bool released) {
    // Press comes first, so a press and release within one frame still give down, up and click.
    if (pressed) {
        press(system, d);
    }
    if (released) {
        release(d);
        // The release may leave the pointer over something new.
        if (d.pointerId == kLeft && d.pointerCurrentRaycast.object.get() != d.pointerEnter.get()) {
            // Going through null exits everything and enters it anew, so ancestors shared by both
            // objects get an exit and an enter too.
            handlePointerExitAndEnter(d, nullptr);
            handlePointerExitAndEnter(d, d.pointerCurrentRaycast.object.get());
        }
    }
}

void PointerInput::press(EventSystem& system, PointerEventData& d) {
    SceneObject* current = d.pointerCurrentRaycast.object.get();
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;

    // Pressing something that cannot be selected clears the selection.
    SceneObject* selectable = getEventHandler(current, EventKind::Select);
    if (selectable != system.currentSelectedObject()) {
        system.setSelectedObject(nullptr, d);
    }

    // The press belongs to whatever took the pointer-down, or failing that to the object that
    // would take the click.
    SceneObject* pressed = executeHierarchy(current, EventKind::PointerDown, d);
    if (pressed == nullptr) {
        pressed = getEventHandler(current, EventKind::PointerClick);
    }
    double t = now();
    // The window runs from the previous press: presses on one object at 10.0, 10.2 and 10.4 s
    // count 1, 2, 3, while one at 10.8 s starts again at 1.
    if (pressed != nullptr && pressed == d.lastPress.get() && t - d.clickTime < 0.3) {
        ++d.clickCount;
    } else {
        d.clickCount = 1;
    }
    d.clickTime = t;
    d.pointerPress = pressed;
    d.rawPointerPress = current;
    d.lastPress = pressed;

    SceneObject* drag = getEventHandler(current, EventKind::Drag);
    d.pointerDrag = drag;
    if (drag != nullptr) {
        executeEvent(drag, EventKind::InitializePotentialDrag, d);
    }
}

// Order matters: pointer-up, then click or drop, then end-drag. A click wins over a drop when the
// pressed object is still the click handler under the pointer.
void PointerInput::release(PointerEventData& d) {
    SceneObject* current = d.pointerCurrentRaycast.object.get();
    SceneObject* pressed = d.pointerPress.get();
    executeEvent(pressed, EventKind::PointerUp, d);

    SceneObject* clickHandler = getEventHandler(current, EventKind::PointerClick);
    if (pressed != nullptr && pressed == clickHandler && d.eligibleForClick) {
        executeEvent(pressed, EventKind::PointerClick, d);
    } else if (d.pointerDrag.get() != nullptr && d.dragging) {
        executeHierarchy(current, EventKind::Drop, d);
    }
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;

    if (SceneObject* drag = d.pointerDrag.get(); drag != nullptr && d.dragging) {
        executeEvent(drag, EventKind::EndDrag, d);
    }
    d.dragging = false;
    d.pointerDrag = nullptr;
}

void PointerInput::processDrag(EventSystem& system, PointerEventData& d) {
    SceneObject* drag = d.pointerDrag.get();
    if (drag == nullptr || !d.isPointerMoving()) {
        return;
    }
    if (!d.dragging) {
        Vec2 moved = d.position - d.pressPosition;
        auto threshold = static_cast<float>(std::max(system.pixelDragThreshold, 0));
        // Squared lengths avoid a root. With a threshold of 10, a move of (6, 8) gives 100, which
        // is not below 100, so the drag begins.
        if (d.useDragThreshold && moved.x * moved.x + moved.y * moved.y < threshold * threshold) {
            return;
        }
        executeEvent(drag, EventKind::BeginDrag, d);
        d.dragging = true;
    }
    // Dragging an ancestor of the pressed object takes the press away: the pressed object gets its
    // pointer-up now and no click on release.
    if (SceneObject* pressed = d.pointerPress.get(); pressed != nullptr && pressed != drag) {
        executeEvent(pressed, EventKind::PointerUp, d);
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Looked up again because the handlers above may have destroyed or replaced the dragged
    // object.
    if (SceneObject* still = d.pointerDrag.get()) {
        executeEvent(still, EventKind::Drag, d);
    }
}

} // namespace lk
