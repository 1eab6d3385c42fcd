#pragma once
// Routes input to the UI: pointer events to the graphics under the pointer, keys to the selected
// object. Put one on an object of the scene; the first enabled one is current and does the work,
// once per frame in the AfterInput phase.
//
// Pointer rules (mouse buttons and each touch alike):
//   - enter and exit follow the topmost graphic under the pointer (mouse: the left button's
//     record; touches: from the press to the release);
//   - a press goes to the nearest object at or above the hit that handles PointerDown (else to
//     the one that handles PointerClick); the release goes to that same object, wherever the
//     pointer is then;
//   - a click is raised only when the release happens over an object whose click handler is the
//     pressed object;
//   - drag events go to the object that handles Drag at the press; dragging begins once the
//     pointer has moved pixelDragThreshold pixels from the press position (at once when an
//     InitializePotentialDrag handler cleared useDragThreshold). Once dragging, a pressed object
//     other than the dragged one gets its release and no click. At the release a drop goes to the
//     object under the pointer (when no click happened) and the drag ends.
// Objects that are deactivated or destroyed take no events; records pointing at them read as
// absent.
//
// Keys: every frame the selected object gets UpdateSelected; Return gives it Submit and Escape
// Cancel (with sendNavigationEvents). A press on something that does not handle Select clears
// the selection.

#include "engine/player/Player.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/PointerInput.h"

#include <memory>
#include <vector>

namespace lk {

class EventSystem : public Behaviour {
    LK_CLASS(EventSystem, Behaviour)
public:
    EventSystem();
    ~EventSystem() override;

    int pixelDragThreshold = 10;
    bool sendNavigationEvents = true;

    // The first enabled event system, or null.
    static EventSystem* current();

    SceneObject* currentSelectedObject() const { return selected_.get(); }
    // Deselects the old object and selects the new one (null: nothing). A change requested
    // while a change is under way is refused with an error.
    void setSelectedObject(SceneObject* object);
    void setSelectedObject(SceneObject* object, BaseEventData& data);
    bool alreadySelecting() const { return selecting_; }

    // The graphics under a screen point, topmost first.
    void raycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) const;
    // Whether the pointer (-1: the mouse) is over a UI object.
    bool isPointerOverObject(int pointerId = -1) const;
    // The record of a pointer, or null when it is not known (for tests and tools).
    const PointerEventData* pointerData(int pointerId) const;

    // Handles one frame of input: the frame hook calls it with the player's input.
    void process(const Input& input);

    static void describe(TypeBuilder<EventSystem>& t) {
        t.field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
            .field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
    }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void sendKeyEvents(const Input& input);

    Handle<SceneObject> selected_;
    bool selecting_ = false;
    PointerInput pointers_;
    Player* hookOwner_ = nullptr;
    Player::HookId hook_ = 0;
};

} // namespace lk
