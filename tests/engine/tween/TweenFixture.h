#pragma once
// A player on 0.25 s simulated frames with one scene object to tween.

#include "engine/tween/Tweens.h"
#include "support/PlayerFixture.h"

namespace lk::test {

class TweenTest : public PlayerTest {
protected:
    TweenTest() : PlayerTest(0.25) {}

    Transform& target() { return object->transform(); }
    Vec3 position() { return target().position(); }

    SceneObject* object = SceneObject::create("Target");
};

} // namespace lk::test
