// The tween library for scripts: lk.Tween (a running tween, with chained settings and control,
// and the shortcuts that start one on a transform: lk.Tween.Position(transform, end, duration)
// …), lk.Tweens (all tweens), and the enumerations lk.Ease (codes 0..35), lk.LoopType and
// lk.RotateMode.

#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shake.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"
#include "script/wrap/ScriptValues.h"

#include <stdexcept>

namespace lumenkite {

namespace {

using lk::TweenPtr;

lk::Ease easeOf(int code) {
    if (code < 0 || code > lk::kLastEaseCode) {
        throw std::invalid_argument("ease code " + std::to_string(code) + " is not one of 0.." +
                                    std::to_string(lk::kLastEaseCode));
    }
    return lk::easeFromCode(code);
}

lk::LoopType loopTypeOf(std::optional<int> code) {
    int c = code.value_or(0);
    if (c < 0 || c > 2) {
        throw std::invalid_argument("loop type " + std::to_string(c) +
                                    " is not one of lk.LoopType");
    }
    return static_cast<lk::LoopType>(c);
}

lk::RotateMode rotateModeOf(std::optional<int> code) {
    int c = code.value_or(0);
    if (c < 0 || c > 1) {
        throw std::invalid_argument("rotate mode " + std::to_string(c) +
                                    " is not one of lk.RotateMode");
    }
    return static_cast<lk::RotateMode>(c);
}

lk::Transform& target(lk::Transform* t) {
    if (t == nullptr) {
        throw std::invalid_argument("the tween's target is nil or destroyed");
    }
    return *t;
}

// A script callback for the tween's events (nil clears it).
lk::Tween::Callback callbackOf(const lua::LuaFunction& f) {
    if (!f) {
        return nullptr;
    }
    return [f] { f.call(); };
}

} // namespace

void bindTween(lua_State* L) {
    lua::ClassBinder<TweenPtr>(L, "lk.Tween")
        .method(
            "SetEase",
            [](TweenPtr& t, int code, std::optional<float> overshoot, std::optional<float> period) {
                t->setEase(easeOf(code), overshoot.value_or(lk::kDefaultOvershoot),
                           period.value_or(0));
                return t;
            })
        // -1 loops for ever.
        .method("SetLoops",
                [](TweenPtr& t, int loops, std::optional<int> type) {
                    t->setLoops(loops, loopTypeOf(type));
                    return t;
                })
        .method("SetDelay",
                [](TweenPtr& t, float seconds) {
                    t->setDelay(seconds);
                    return t;
                })
        .method("SetUnscaledTime",
                [](TweenPtr& t, std::optional<bool> on) {
                    t->setUnscaledTime(on.value_or(true));
                    return t;
                })
        .method("SetSnapping",
                [](TweenPtr& t, std::optional<bool> on) {
                    t->setSnapping(on.value_or(true));
                    return t;
                })
        .method("SetRelative",
                [](TweenPtr& t, std::optional<bool> on) {
                    t->setRelative(on.value_or(true));
                    return t;
                })
        .method("SetTarget",
                [](TweenPtr& t, lk::Object* o) {
                    t->setTarget(o);
                    return t;
                })
        .method("OnComplete",
                [](TweenPtr& t, lua::LuaFunction f) {
                    t->onComplete(callbackOf(f));
                    return t;
                })
        .method("OnStepComplete",
                [](TweenPtr& t, lua::LuaFunction f) {
                    t->onStepComplete(callbackOf(f));
                    return t;
                })
        .method("OnUpdate",
                [](TweenPtr& t, lua::LuaFunction f) {
                    t->onUpdate(callbackOf(f));
                    return t;
                })
        .method("Kill", [](TweenPtr& t,
                           std::optional<bool> complete) { t->kill(complete.value_or(false)); })
        .method("Complete", [](TweenPtr& t) { t->complete(); })
        .method("Pause", [](TweenPtr& t) { t->pause(); })
        .method("Play", [](TweenPtr& t) { t->play(); })
        .getter("isActive", [](const TweenPtr& t) { return t->isActive(); })
        .getter("isPlaying", [](const TweenPtr& t) { return t->isPlaying(); })
        .getter("isComplete", [](const TweenPtr& t) { return t->isComplete(); })
        .getter("hasStarted", [](const TweenPtr& t) { return t->hasStarted(); })
        .getter("duration", [](const TweenPtr& t) { return t->duration(); })
        .getter("loops", [](const TweenPtr& t) { return t->loops(); })
        .getter("completedLoops", [](const TweenPtr& t) { return t->completedLoops(); })
        .getter("elapsed", [](const TweenPtr& t) { return t->elapsed(); })
        .getter("target", [](const TweenPtr& t) { return t->target(); })
        .meta("__eq", [](const TweenPtr& a, const TweenPtr& b) { return a == b; })
        // Shortcuts on transforms, each returning the started tween.
        .function("Position", [](lk::Transform* t, lk::Vec3 end,
                                 float d) { return lk::tweenPosition(target(t), end, d); })
        .function("PositionX", [](lk::Transform* t, float end,
                                  float d) { return lk::tweenPositionX(target(t), end, d); })
        .function("PositionY", [](lk::Transform* t, float end,
                                  float d) { return lk::tweenPositionY(target(t), end, d); })
        .function("PositionZ", [](lk::Transform* t, float end,
                                  float d) { return lk::tweenPositionZ(target(t), end, d); })
        .function("LocalPosition",
                  [](lk::Transform* t, lk::Vec3 end, float d) {
                      return lk::tweenLocalPosition(target(t), end, d);
                  })
        .function("LocalScale", [](lk::Transform* t, lk::Vec3 end,
                                   float d) { return lk::tweenLocalScale(target(t), end, d); })
        .function("Rotation",
                  [](lk::Transform* t, lk::Vec3 endEuler, float d, std::optional<int> mode) {
                      return lk::tweenRotation(target(t), endEuler, d, rotateModeOf(mode));
                  })
        .function("LocalRotation",
                  [](lk::Transform* t, lk::Vec3 endEuler, float d, std::optional<int> mode) {
                      return lk::tweenLocalRotation(target(t), endEuler, d, rotateModeOf(mode));
                  })
        // strength: a number (every axis) or a Vector3.
        .raw("ShakePosition",
             [](lua_State* S) {
                 return lua::protect(S, [S] {
                     lk::Transform& t = target(lua::getArgument<lk::Transform*>(S, 1));
                     float duration = lua::getArgument<float>(S, 2);
                     lk::Vec3 strength = lua_isnumber(S, 3)
                                             ? lk::Vec3{1, 1, 1} * lua::getArgument<float>(S, 3)
                                             : lua::getArgument<lk::Vec3>(S, 3);
                     int vibrato = lua::getArgument<std::optional<int>>(S, 4).value_or(10);
                     float randomness =
                         lua::getArgument<std::optional<float>>(S, 5).value_or(90.0f);
                     bool snapping = lua_toboolean(S, 6) != 0;
                     bool fadeOut = lua_isnoneornil(S, 7) || lua_toboolean(S, 7) != 0;
                     lua::pushValue(S, lk::shakePosition(t, duration, strength, vibrato, randomness,
                                                         snapping, fadeOut));
                     return 1;
                 });
             })
        // A virtual tween: a number from `from` to `to`, given to `onValue` at every update.
        .function("Float", [](float from, float to, float duration, lua::LuaFunction onValue) {
            if (!onValue) {
                throw std::invalid_argument("lk.Tween.Float: onValue must be a function");
            }
            return lk::tweenFloat([from] { return from; }, [onValue](float v) { onValue.call(v); },
                                  to, duration);
        });

    lua::TableBinder(L, "lk.Tweens")
        .getter("activeCount", [] { return lk::Tweens::get().activeCount(); })
        .function("KillAll",
                  [](std::optional<bool> complete) {
                      lk::Tweens::get().killAll(complete.value_or(false));
                  })
        // The number of tweens killed.
        .function("KillTarget",
                  [](lk::Object* o, std::optional<bool> complete) -> std::size_t {
                      return o ? lk::Tweens::get().killTarget(*o, complete.value_or(false)) : 0;
                  })
        .property(
            "defaultEase", [] { return static_cast<int>(lk::defaultEase()); },
            [](int code) { lk::setDefaultEase(easeOf(code)); })
        .function("Evaluate", [](int code, float time, float duration) {
            return lk::evaluateEase(easeOf(code), time, duration);
        });

    {
        lua::TableBinder eases(L, "lk.Ease");
        for (int code = 0; code <= lk::kLastEaseCode; ++code) {
            std::string name(lk::easeName(lk::easeFromCode(code)));
            eases.constant(name.c_str(), code);
        }
    }
    lua::TableBinder(L, "lk.LoopType")
        .constant("Restart", lk::LoopType::Restart)
        .constant("Yoyo", lk::LoopType::Yoyo)
        .constant("Incremental", lk::LoopType::Incremental);
    lua::TableBinder(L, "lk.RotateMode")
        .constant("Shortest", lk::RotateMode::Shortest)
        .constant("Beyond360", lk::RotateMode::Beyond360);
}

} // namespace lumenkite
