#pragma once
// What an event handler is told.

#include "engine/input/Input.h"
#include "engine/object/Handle.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

#include <vector>

namespace lk {

class EventSystem;
class Graphic;

struct BaseEventData {
    BaseEventData() = default;
    explicit BaseEventData(EventSystem* system) : eventSystem(system) {}
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem = nullptr;
    // A handler may mark the event used; bubbling does not look at it.
    bool used = false;
    void use() { used = true; }
};

// One graphic under a screen point.
struct RaycastResult {
    Handle<SceneObject> object;
    Handle<Graphic> graphic;
    Handle<Camera> eventCamera; // none for overlay canvases
    Vec2 screenPosition;
    Vec3 worldPosition; // where the point meets the graphic's plane
    float distance = 0; // from the camera, along its ray
    int sortingOrder = 0;

    bool isValid() const { return object.get() != nullptr; }
};

struct PointerEventData : BaseEventData {
    using BaseEventData::BaseEventData;

    // The mouse buttons are -1 (left), -2 (right), -3 (middle); touches use their finger id.
    int pointerId = -1;
    MouseButton button = MouseButton::Left;
    Vec2 position;      // screen pixels
    Vec2 delta;         // since the last frame
    Vec2 pressPosition; // where the press happened
    Vec2 scrollDelta;   // wheel steps of this frame (Scroll events)

    Handle<SceneObject> pointerEnter;    // the object the pointer is over (that took enter)
    Handle<SceneObject> pointerPress;    // the object that took the press
    Handle<SceneObject> rawPointerPress; // the object under the pointer at the press
    Handle<SceneObject> lastPress;       // the object of the last press
    Handle<SceneObject> pointerDrag;     // the object that takes the drag events
    std::vector<Handle<SceneObject>> hovered;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    bool dragging = false;
    // Cleared by an InitializePotentialDrag handler to start dragging on the first movement.
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0; // unscaled time of the last click

    bool isPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

} // namespace lk
