#pragma once
// Tweens of any value reached through a getter and a setter ("virtual" values: nothing but the
// two functions says what is changed), and the virtual tweens that need no value at all. Not
// linked to an object unless setTarget is called; whatever the functions capture must outlive
// the tween or the link.

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace lk {

// `get` is called when the tween starts (and at every update under an axis constraint); `set`
// on every update.
TweenPtr tweenFloat(std::function<float()> get, std::function<void(float)> set, float end,
                    float duration);
TweenPtr tweenVec2(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                   float duration);
TweenPtr tweenVec3(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                   float duration);
TweenPtr tweenVec4(std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 end,
                   float duration);
TweenPtr tweenColor(std::function<Color()> get, std::function<void(Color)> set, Color end,
                    float duration);
TweenPtr tweenRect(std::function<Rect()> get, std::function<void(Rect)> set, Rect end,
                   float duration);
// Moves through the whole numbers in between: the value is the eased real value rounded.
TweenPtr tweenInt(std::function<int()> get, std::function<void(int)> set, int end, float duration);

// A number from `from` to `to`, handed to `onValue` at every update.
TweenPtr virtualFloat(float from, float to, float duration, std::function<void(float)> onValue);
// Calls `callback` once after `delay` seconds (of game time unless `unscaled`); a tween of type
// Callback, so it can be paused, killed or waited for like any other.
TweenPtr delayedCall(float delay, std::function<void()> callback, bool unscaled = false);
// The value `share` (0..1) of the way from `from` to `to` under `ease`, without any tween.
float easedValue(float from, float to, float share, Ease ease);
float easedValue(float from, float to, float share, const EaseFunction& ease);

} // namespace lk
