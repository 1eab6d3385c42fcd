#pragma once
// Turns the first touch on the screen into three process-wide callbacks: down (screen position),
// drag (movement since the previous frame) and up (screen position).
//
// The callbacks belong to the process, not to a component: listeners set and clear them
// themselves, and every ScreenSlide alive fires them once per frame.

#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

#include <functional>

namespace lumenkite {

class ScreenSlide : public lk::Behaviour {
    LK_CLASS(ScreenSlide, lk::Behaviour)
public:
    using TouchCallback = std::function<void(lk::Vec2)>;

    static inline TouchCallback onTouchDown;
    static inline TouchCallback onTouchUp;
    static inline TouchCallback onTouchDrag;

    void update() override { TouchCheck(); }
    // Reports the first touch of this frame's touch list by its phase; stationary and cancelled
    // touches report nothing.
    void TouchCheck();

    static void describe(lk::TypeBuilder<ScreenSlide>& t) {
        t.method("TouchCheck", &ScreenSlide::TouchCheck);
    }
};

} // namespace lumenkite
