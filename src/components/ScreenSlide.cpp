#include "components/ScreenSlide.h"

#include "engine/player/Player.h"

namespace lumenkite {

namespace {

// Calls a copy, so a listener that clears or replaces the callback while it runs does not
// destroy the function being executed.
void fire(const ScreenSlide::TouchCallback& callback, lk::Vec2 value) {
    if (callback) {
        ScreenSlide::TouchCallback call = callback;
        call(value);
    }
}

} // namespace

void ScreenSlide::TouchCheck() {
    const std::vector<lk::Touch>& touches = lk::Player::get().input().touches();
    if (touches.empty()) {
        return;
    }
    const lk::Touch touch = touches.front();
    switch (touch.phase) {
    case lk::TouchPhase::Began:
        fire(onTouchDown, touch.position);
        break;
    case lk::TouchPhase::Moved:
        fire(onTouchDrag, touch.deltaPosition);
        break;
    case lk::TouchPhase::Ended:
        fire(onTouchUp, touch.position);
        break;
    case lk::TouchPhase::Stationary:
    case lk::TouchPhase::Canceled:
        break;
    }
}

} // namespace lumenkite
