#pragma once
// Shakes its object's local position with the tween library's position shake and puts it back
// where it was once the shake's time is up.
//
// A shake started while an earlier one of this component still runs first ends the earlier one
// and puts the object back, so the new shake starts from the resting position; otherwise the
// second shake would take a displaced position as its rest and leave the object there.

#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace lumenkite {

class ScreenShake : public lk::Behaviour {
    LK_CLASS(ScreenShake, lk::Behaviour)
public:
    float duration = 0.5f; // seconds
    float strength = 50;   // amplitude in local units, the same on every axis
    // The local position when the last shake started.
    lk::Vec3 InitialPos;

    // Shakes with this component's duration and strength.
    void ShakePosition();
    // Shakes with the values given; the fields keep theirs.
    void ShakePosition(float shakeDuration, float shakeStrength);

    static void describe(lk::TypeBuilder<ScreenShake>& t) {
        t.field("duration", &ScreenShake::duration)
            .field("strength", &ScreenShake::strength)
            .field("InitialPos", &ScreenShake::InitialPos)
            .method("ShakePosition",
                    static_cast<void (ScreenShake::*)()>(&ScreenShake::ShakePosition))
            .method("RecoverPos", &ScreenShake::RecoverPos);
    }

private:
    // Run by name after the shake's duration.
    void RecoverPos();

    lk::TweenPtr shake_;
};

} // namespace lumenkite
