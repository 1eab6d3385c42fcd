#pragma once
// The pointer half of the event system: keeps one record per mouse button and touch and turns
// each frame's input into pointer events (EventSystem.h lists the rules).

#include "engine/ui/events/EventData.h"

#include <cstdint>
#include <map>
#include <vector>

namespace lk {

class EventSystem;

class PointerInput {
public:
    PointerInput() = default;
    // Not copied: the record pointers point into this one's map.
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    void process(EventSystem& system, const Input& input);
    const PointerEventData* find(int pointerId) const;
    // Forgets every pointer, sending exits to what they hovered.
    void reset();

private:
    PointerEventData& record(EventSystem& system, int pointerId);
    // A frame of mouse input other than a still one (see mouseUnchanged).
    void processMouse(EventSystem& system, const Input& input);
    void processTouches(EventSystem& system, const Input& input);
    // One pointer's press and release of this frame (dragging is handled after hover).
    void processButton(EventSystem& system, PointerEventData& d, bool pressed, bool released);
    void press(EventSystem& system, PointerEventData& d);
    void release(PointerEventData& d);
    void processDrag(EventSystem& system, PointerEventData& d);
    void raycast(EventSystem& system, PointerEventData& d);
    // Whether this frame's mouse input is what the last frame left: no motion now or then, no
    // button or wheel news, nothing placed anew, and the same graphic under the pointer.
    bool mouseUnchanged(EventSystem& system, const Input& input, Vec2 position);

    std::map<int, PointerEventData> pointers_;
    // The same records as a list (map nodes stay put), for the walks of a still frame.
    std::vector<PointerEventData*> records_;
    PointerEventData* left_ = nullptr; // the mouse's left button record, once made
    Vec2 lastMouse_;
    bool mouseSeen_ = false;
    bool mouseMoved_ = false;
    std::uint64_t mouseStamp_ = 0;
    std::vector<RaycastResult> hits_; // kept between frames for its storage
};

// Sends exits to the objects `d` hovered that are not above `target`, and enters to `target`
// and its ancestors up to what they share.
void handlePointerExitAndEnter(PointerEventData& d, SceneObject* target);

} // namespace lk
