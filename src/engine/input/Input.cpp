#include "engine/input/Input.h"

namespace lk {

void Input::queueKeyDown(Key key) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({Event::Kind::KeyDown, key, {}});
}

void Input::queueKeyUp(Key key) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({Event::Kind::KeyUp, key, {}});
}

void Input::queueText(std::string utf8) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({Event::Kind::Text, Key::None, std::move(utf8)});
}

void Input::beginFrame() {
    std::vector<Event> events;
    {
        std::lock_guard lock(queueMutex_);
        events.swap(queue_);
    }
    pressed_.reset();
    released_.reset();
    text_.clear();
    for (const Event& e : events) {
        std::size_t k = index(e.key);
        switch (e.kind) {
        case Event::Kind::KeyDown:
            if (!held_[k]) {
                pressed_[k] = true; // a repeat of a held key is no new press
            }
            held_[k] = true;
            break;
        case Event::Kind::KeyUp:
            if (held_[k]) {
                released_[k] = true;
            }
            held_[k] = false;
            break;
        case Event::Kind::Text:
            text_ += e.text;
            break;
        }
    }
}

} // namespace lk
