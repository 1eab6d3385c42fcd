/*
 * Runs one tweened shake at a time and schedules a delayed call that restores the starting
 * position.
 */
#include "components/ScreenShake.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Shake.h"

namespace lumenkite {

namespace {

constexpr int kVibrato = 10;
constexpr float kRandomness = 90;

} // namespace

void ScreenShake::ShakePosition() {
    ShakePosition(duration, strength);
}

void ScreenShake::ShakePosition(float shakeDuration, float shakeStrength) {
    if (shake_ && shake_->isActive()) {
        shake_->kill();
        // The pending restore must go too; left in place, it would fire during the new shake and
        // snap the object back.
        cancelInvoke("RecoverPos");
        RecoverPos();
    }
    InitialPos = transform()->localPosition();
    shake_ = lk::shakePosition(*transform(), shakeDuration, shakeStrength, kVibrato, kRandomness,
                               false, true);
    invoke("RecoverPos", shakeDuration);
}

void ScreenShake::RecoverPos() {
    transform()->setLocalPosition(InitialPos);
}

} // namespace lumenkite
