#pragma once
// The input state the frame sees: keys, mouse buttons and pointer, touches, and text typed.
//
// Input devices (the window) and scripted input (tests, replay files) feed events in through
// the queue* calls; the frame loop applies them at the start of each frame, so every behaviour
// sees the same state for the whole frame. Positions are screen pixels, origin at the bottom
// left, y up.

#include "engine/input/Key.h"
#include "engine/math/Vector.h"

#include <array>
#include <atomic>
#include <bitset>
#include <mutex>
#include <string>
#include <vector>

namespace lk {

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    bool getKey(Key key) const { return held_[index(key)]; }
    bool getKeyDown(Key key) const { return pressed_[index(key)]; }
    bool getKeyUp(Key key) const { return released_[index(key)]; }
    bool anyKeyDown() const { return pressed_.any(); }
    // How many keys were pressed this frame.
    std::size_t keysDownCount() const { return pressed_.count(); }
    // UTF-8 text typed this frame.
    const std::string& inputString() const { return text_; }

    bool getMouseButton(MouseButton b) const { return mouseHeld_[button(b)]; }
    bool getMouseButtonDown(MouseButton b) const { return mousePressed_[button(b)]; }
    bool getMouseButtonUp(MouseButton b) const { return mouseReleased_[button(b)]; }
    // Whether any mouse button went down or up this frame.
    bool anyMouseButtonChange() const { return mousePressed_.any() || mouseReleased_.any(); }
    Vec2 mousePosition() const { return mousePosition_; }
    // Movement of the pointer since the last frame.
    Vec2 mouseDelta() const { return mouseDelta_; }
    // Wheel movement this frame, in wheel steps: y > 0 away from the user (scroll up), x > 0 to
    // the right.
    Vec2 mouseScrollDelta() const { return scrollDelta_; }

    // Touches this frame, in the order their fingers went down. A touch that ended is still
    // listed in the frame it ended (phase Ended or Canceled), and gone in the next.
    const std::vector<Touch>& touches() const { return touches_; }
    std::size_t touchCount() const { return touches_.size(); }

    void queueKeyDown(Key key);
    void queueKeyUp(Key key);
    void queueText(std::string utf8);
    void queueMouseMove(Vec2 position);
    void queueMouseButton(MouseButton b, bool down);
    void queueMouseWheel(Vec2 steps);
    // A finger's state: Began, Moved, Ended or Canceled at `position`.
    void queueTouch(int fingerId, TouchPhase phase, Vec2 position);

    // Applies the queued events; called by the frame loop before anything else reads input.
    void beginFrame();

private:
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    static std::size_t button(MouseButton b) { return static_cast<std::size_t>(b); }
    void applyTouch(int fingerId, TouchPhase phase, Vec2 position);
    struct Event;
    void queue(Event event);

    struct Event {
        enum class Kind { KeyDown, KeyUp, Text, MouseMove, MouseButton, MouseWheel, Touch };
        Kind kind = Kind::KeyDown;
        Key key = Key::None;
        std::string text;
        Vec2 position;
        int number = 0; // button or finger id
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
    };

    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::bitset<kKeys> held_, pressed_, released_;
    std::string text_;
    std::bitset<3> mouseHeld_, mousePressed_, mouseReleased_;
    Vec2 mousePosition_;
    Vec2 mouseDelta_;
    Vec2 scrollDelta_;
    std::vector<Touch> touches_;
    std::mutex queueMutex_; // devices may feed from another thread
    std::vector<Event> queue_;
    // Set with queue_ under the lock: a frame with nothing queued takes no lock.
    std::atomic<bool> queued_{false};
    // The events a frame applies; kept, with its capacity, from one frame to the next.
    std::vector<Event> applying_;
    // This frame's presses, releases, text or wheel movement may be set: the next frame clears
    // them.
    bool transient_ = false;
};

} // namespace lk
