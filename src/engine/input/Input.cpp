/*
 * Collects input events from devices under a mutex and turns them into per-frame state. The queue*
 * calls each pack an Event and append it to queue_; beginFrame() clears what belonged to the last
 * frame, takes the whole queue in one swap and replays it in order. Held keys, held buttons and
 * the pointer position carry over between frames, while presses, releases, text, scrolling and
 * movement last one frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace lk {

void Input::queue(Event event) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(event));
    queued_.store(true, std::memory_order_release);
}

void Input::queueKeyDown(Key key) {
    Event e;
    e.kind = Event::Kind::KeyDown;
    e.key = key;
    queue(std::move(e));
}

void Input::queueKeyUp(Key key) {
    Event e;
    e.kind = Event::Kind::KeyUp;
    e.key = key;
    queue(std::move(e));
}

void Input::queueText(std::string utf8) {
    Event e;
    e.kind = Event::Kind::Text;
    e.text = std::move(utf8);
    queue(std::move(e));
}

void Input::queueMouseMove(Vec2 position) {
    Event e;
    e.kind = Event::Kind::MouseMove;
    e.position = position;
    queue(std::move(e));
}

void Input::queueMouseButton(MouseButton b, bool down) {
    Event e;
    e.kind = Event::Kind::MouseButton;
    e.number = static_cast<int>(b);
    e.down = down;
    queue(std::move(e));
}

void Input::queueMouseWheel(Vec2 steps) {
    Event e;
    e.kind = Event::Kind::MouseWheel;
    e.position = steps;
    queue(std::move(e));
}

void Input::queueTouch(int fingerId, TouchPhase phase, Vec2 position) {
    Event e;
    e.kind = Event::Kind::Touch;
    e.number = fingerId;
    e.phase = phase;
    e.position = position;
    queue(std::move(e));
}

// Merges one event into the finger's entry, so several events in a frame leave a single Touch with
// the latest position and phase.
void Input::applyTouch(int fingerId, TouchPhase phase, Vec2 position) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    if (it == touches_.end()) {
        // A finger first seen moving or lifting still starts as a new touch.
        touches_.push_back(
            {fingerId, position, {}, phase == TouchPhase::Moved ? TouchPhase::Began : phase});
        return;
    }
    // Adds up over the frame: moves from x 10 to 13 and then to 18 give a delta of 8.
    it->deltaPosition += position - it->position;
    it->position = position;
    if (it->phase == TouchPhase::Began && phase == TouchPhase::Moved) {
        return; // began this frame: it stays Began, with the movement in its delta
    }
    it->phase = phase;
}

void Input::beginFrame() {
    if (transient_) {
        pressed_.reset();
        released_.reset();
        mousePressed_.reset();
        mouseReleased_.reset();
        text_.clear();
        scrollDelta_ = {};
        transient_ = false;
    }
    // Reset ahead of the early return below, or an idle frame would report the previous movement
    // again.
    mouseDelta_ = {};
    if (!touches_.empty()) {
        // Touches that ended last frame go; the others start this frame still, with no
        // movement.
        std::erase_if(touches_, [](const Touch& t) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        });
        for (Touch& t : touches_) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {};
        }
    }
    // An event queued just after this check is not lost; the flag stays set and the next frame
    // takes it.
    if (!queued_.load(std::memory_order_acquire)) {
        return; // an idle frame: nothing new
    }
    {
        std::lock_guard lock(queueMutex_);
        // The lock covers just the swap, so devices can go on queueing while the events are
        // applied. applying_ was emptied at the end of its last use, so queue_ comes back empty.
        applying_.swap(queue_);
        queued_.store(false, std::memory_order_relaxed);
    }
    transient_ = true;
    Vec2 mouseBefore = mousePosition_;
    for (const Event& e : applying_) {
        switch (e.kind) {
        case Event::Kind::KeyDown: {
            std::size_t k = index(e.key);
            if (!held_[k]) {
                pressed_[k] = true; // a repeat of a held key is no new press
            }
            held_[k] = true;
            break;
        }
        case Event::Kind::KeyUp: {
            std::size_t k = index(e.key);
            if (held_[k]) {
                released_[k] = true;
            }
            // A tap that goes down and up within one frame sets both pressed_ and released_ and
            // leaves the key not held, so a quick tap is still seen.
            held_[k] = false;
            break;
        }
        case Event::Kind::Text:
            text_ += e.text;
            break;
        case Event::Kind::MouseMove:
            mousePosition_ = e.position;
            break;
        case Event::Kind::MouseButton: {
            auto b = static_cast<std::size_t>(e.number);
            // The bitset's operator[] does no range check. A negative number becomes a huge one in
            // the cast and is dropped here too.
            if (b >= mouseHeld_.size()) {
                break;
            }
            if (e.down && !mouseHeld_[b]) {
                mousePressed_[b] = true;
            } else if (!e.down && mouseHeld_[b]) {
                mouseReleased_[b] = true;
            }
            mouseHeld_[b] = e.down;
            break;
        }
        case Event::Kind::MouseWheel:
            scrollDelta_ += e.position;
            break;
        case Event::Kind::Touch:
            applyTouch(e.number, e.phase, e.position);
            break;
        }
    }
    // Net movement over all the moves of this frame, not the last step alone.
    mouseDelta_ = mousePosition_ - mouseBefore;
    applying_.clear();
}

} // namespace lk
