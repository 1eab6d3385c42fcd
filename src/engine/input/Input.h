#pragma once
// The input state the frame sees: keys held, pressed and released this frame, and text typed.
//
// Input devices (the window) and scripted input (tests, replay files) feed events in through
// the queue* calls; the frame loop applies them at the start of each frame, so every behaviour
// sees the same state for the whole frame.

#include "engine/input/Key.h"

#include <bitset>
#include <mutex>
#include <string>
#include <vector>

namespace lk {

class Input {
public:
    bool getKey(Key key) const { return held_[index(key)]; }
    bool getKeyDown(Key key) const { return pressed_[index(key)]; }
    bool getKeyUp(Key key) const { return released_[index(key)]; }
    bool anyKeyDown() const { return pressed_.any(); }
    // UTF-8 text typed this frame.
    const std::string& inputString() const { return text_; }

    void queueKeyDown(Key key);
    void queueKeyUp(Key key);
    void queueText(std::string utf8);

    // Applies the queued events; called by the frame loop before anything else reads input.
    void beginFrame();

private:
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }

    struct Event {
        enum class Kind { KeyDown, KeyUp, Text } kind;
        Key key = Key::None;
        std::string text;
    };

    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::bitset<kKeys> held_, pressed_, released_;
    std::string text_;
    std::mutex queueMutex_; // devices may feed from another thread
    std::vector<Event> queue_;
};

} // namespace lk
