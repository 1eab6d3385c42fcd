/*
 * Turns a getter and a setter into a running tween: each factory wraps the pair in an accessor,
 * builds an AccessorTween around it and hands that to the Tweens library, so a player must be
 * running. Whole numbers travel through the float path and are rounded on the way out, and a
 * virtual float reads its start from a getter that returns a constant. A delayed call changes no
 * value and relies on the tween's delay and completion callback.
 */
#include "engine/tween/ValueTween.h"

#include "engine/tween/AccessorTween.h"

#include <cmath>
#include <memory>
#include <utility>

namespace lk {

namespace {

using tween_detail::AccessorTween;

// The Object pointer is ignored, since the two functions already hold what they change. An empty
// getter reads as T{} and an empty setter drops the value; calling an empty std::function would
// throw instead.
template <class T>
struct FunctionAccess {
    std::function<T()> getter;
    std::function<void(T)> setter;
    T get(Object*) const { return getter ? getter() : T{}; }
    void set(const T& v, Object*) const {
        if (setter) {
            setter(v);
        }
    }
};

// T is deduced from the std::function parameters, so a bare lambda does not match; tweenInt
// therefore stores its wrappers in named std::function objects first.
template <class T>
TweenPtr addFunctionTween(std::function<T()> get, std::function<void(T)> set, T end,
                          float duration) {
    return Tweens::get().add(std::make_shared<AccessorTween<T, FunctionAccess<T>>>(
        FunctionAccess<T>{std::move(get), std::move(set)}, end, duration));
}

// Changes nothing; it exists for its timing and callbacks.
class CallbackTween final : public Tween {
public:
    // With a duration of 0, the delay is the whole wait.
    explicit CallbackTween(float delay) : Tween(0) { setDelay(delay); }
    TweenType type() const override { return TweenType::Callback; }

protected:
    void begin() override {}
    void render(float, int) override {}
};

} // namespace

TweenPtr tweenFloat(std::function<float()> get, std::function<void(float)> set, float end,
                    float duration) {
    return addFunctionTween(std::move(get), std::move(set), end, duration);
}
TweenPtr tweenVec2(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                   float duration) {
    return addFunctionTween(std::move(get), std::move(set), end, duration);
}
TweenPtr tweenVec3(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                   float duration) {
    return addFunctionTween(std::move(get), std::move(set), end, duration);
}
TweenPtr tweenVec4(std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 end,
                   float duration) {
    return addFunctionTween(std::move(get), std::move(set), end, duration);
}
TweenPtr tweenColor(std::function<Color()> get, std::function<void(Color)> set, Color end,
                    float duration) {
    return addFunctionTween(std::move(get), std::move(set), end, duration);
}
TweenPtr tweenRect(std::function<Rect()> get, std::function<void(Rect)> set, Rect end,
                   float duration) {
    return addFunctionTween(std::move(get), std::move(set), end, duration);
}

TweenPtr tweenInt(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
    std::function<float()> getFloat = [get = std::move(get)] {
        return get ? static_cast<float>(get()) : 0.0f;
    };
    // lround takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3; a plain cast would
    // cut 9.99 down to 9.
    std::function<void(float)> setFloat = [set = std::move(set)](float v) {
        if (set) {
            set(static_cast<int>(std::lround(v)));
        }
    };
    return addFunctionTween(std::move(getFloat), std::move(setFloat), static_cast<float>(end),
                            duration);
}

TweenPtr virtualFloat(float from, float to, float duration, std::function<void(float)> onValue) {
    return tweenFloat([from] { return from; }, std::move(onValue), to, duration);
}

TweenPtr delayedCall(float delay, std::function<void()> callback, bool unscaled) {
    auto tween = std::make_shared<CallbackTween>(delay);
    tween->setUnscaledTime(unscaled);
    tween->onComplete(std::move(callback));
    return Tweens::get().add(std::move(tween));
}

float easedValue(float from, float to, float share, Ease ease) {
    return from + (to - from) * evaluateEase(ease, share, 1);
}

// A share at or beyond either end skips the ease function and uses exactly 0 or 1. An empty ease
// is linear: from 10 to 20 at share 0.25 gives 12.5.
float easedValue(float from, float to, float share, const EaseFunction& ease) {
    float s = share <= 0 ? 0.0f : share >= 1 ? 1.0f : (ease ? ease(share, 1) : share);
    return from + (to - from) * s;
}

} // namespace lk
