#pragma once
// Tweens of any float or 3-float value, reached through a getter and a setter. Not linked to an
// object unless setTarget is called; whatever the functions capture must outlive the tween or
// the link.

#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace lk {

// `get` is called once, when the tween starts; `set` on every update.
TweenPtr tweenFloat(std::function<float()> get, std::function<void(float)> set, float end,
                    float duration);
TweenPtr tweenVec3(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                   float duration);

} // namespace lk
