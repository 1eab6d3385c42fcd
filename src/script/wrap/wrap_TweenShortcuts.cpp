// The functions of lk.Tween that start a tween: shortcuts on transforms, UI rectangles,
// graphics, labels, cameras, line renderers and materials; tweens of any value through a getter
// and a setter; and the virtual tweens (Float, DelayedCall, EasedValue). Each returns the
// started lk.Tween.

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Transform.h"
#include "engine/scene/UIRect.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Shake.h"
#include "engine/tween/StringTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"
#include "script/wrap/wrap_Tween.h"

#include <functional>
#include <memory>

namespace lumenkite::tween_wrap {

namespace {

using lk::TweenPtr;

// The object a shortcut works on; nil or destroyed is an error.
template <class T>
T& target(T* t) {
    // Failing here, before the engine function runs, means a tween is never started on a null
    // reference. The shortcuts below pass their first argument through this check before using it,
    // apart from the material ones, which go through ownMaterial.
    if (t == nullptr) {
        throw std::invalid_argument("the tween's target is nil or destroyed");
    }
    return *t;
}

// A plain number is spread over the three axes: 0.5 gives (0.5, 0.5, 0.5). lua_isnumber also
// accepts a string that reads as a number, so "2" takes the same branch as 2. Whatever else is
// passed must convert to a Vec3.
lk::Vec3 strengthAt(lua_State* S, int i) {
    return lua_isnumber(S, i) ? lk::Vec3{1, 1, 1} * lua::getArgument<float>(S, i)
                              : lua::getArgument<lk::Vec3>(S, i);
}

// Shake(target, duration, strength, vibrato, randomness[, snapping], fadeOut).
template <class Make>
int shake(lua_State* S, bool withSnapping, Make make) {
    // The arguments are read from the stack by hand because their positions depend on
    // withSnapping. The make callback hides the differences between the three engine functions: it
    // receives the full list of values and drops what its function doesn't take. All reading
    // happens inside lua::protect, since target and getArgument can throw.
    return lua::protect(S, [S, withSnapping, make] {
        lk::Transform& t = target(lua::getArgument<lk::Transform*>(S, 1));
        float duration = lua::getArgument<float>(S, 2);
        lk::Vec3 strength = strengthAt(S, 3);
        // A missing or nil vibrato becomes 10, the same default as in the punch shortcuts, and a
        // missing randomness becomes 90.
        int vibrato = lua::getArgument<std::optional<int>>(S, 4).value_or(10);
        float randomness = lua::getArgument<std::optional<float>>(S, 5).value_or(90.0f);
        // Without snapping, slot 6 holds fadeOut, so it must not be read as snapping. The test of
        // withSnapping comes first and keeps the value false in that case.
        bool snapping = withSnapping && lua_toboolean(S, 6) != 0;
        // ShakePosition(t, 1, 2, 10, 90, false, false) has its fadeOut in slot 7, while
        // ShakeRotation(t, 1, 2, 10, 90, false) has it in slot 6.
        int fadeAt = withSnapping ? 7 : 6;
        // lua_toboolean gives 0 for an absent argument, so absence is tested separately to make
        // fading the default. Only an explicit false turns it off; the number 0 counts as true in
        // Lua.
        bool fadeOut = lua_isnoneornil(S, fadeAt) || lua_toboolean(S, fadeAt) != 0;
        lua::pushValue(S, make(t, duration, strength, vibrato, randomness, snapping, fadeOut));
        return 1;
    });
}

template <class T>
bool isValue(lua_State* S, int i) {
    // A value that isn't a boxed object has no box and is simply not a T, with no error raised.
    // The derivesFrom test also lets a class derived from T through.
    lua::Box* box = lua::boxAt(S, i);
    return box != nullptr && box->cls().derivesFrom(lua::classOf<T>());
}

// To(getter, setter, endValue, duration): the type of the value follows endValue.
int tweenTo(lua_State* S) {
    return lua::protect(S, [S] {
        // The duration is read once, before the type of the value is known, because it is a float
        // in every branch.
        float duration = lua::getArgument<float>(S, 4);
        TweenPtr tween;
        // T occurs only in the body and not in the parameter, so it can't be deduced; that is why
        // the calls below spell out make.operator()<T>. One T fixes the getter's result, the
        // setter's parameter and the end value together, so the three can't disagree.
        auto make = [&]<class T>(auto tweenOf) {
            auto get = lua::getArgument<std::function<T()>>(S, 1);
            auto set = lua::getArgument<std::function<void(T)>>(S, 2);
            // Calling an empty std::function throws std::bad_function_call. Checking now reports
            // the mistake to the script that made the call instead of leaving it to a later
            // update.
            if (!get || !set) {
                throw std::invalid_argument("lk.Tween.To: the getter and setter must be functions");
            }
            tween = tweenOf(std::move(get), std::move(set), lua::getArgument<T>(S, 3), duration);
        };
        // This uses lua_type and not lua_isnumber, so a string such as "5" is not taken for a
        // number and ends in the error below. Whole numbers go this way too and are tweened as
        // floats; ToInt is the shortcut whose setter receives integers.
        if (lua_type(S, 3) == LUA_TNUMBER) {
            make.operator()<float>(lk::tweenFloat);
        } else if (isValue<lk::Vec2>(S, 3)) {
            make.operator()<lk::Vec2>(lk::tweenVec2);
        } else if (isValue<lk::Vec3>(S, 3)) {
            make.operator()<lk::Vec3>(lk::tweenVec3);
        } else if (isValue<lk::Color>(S, 3)) {
            // lk::tweenColor is overloaded, as the Color shortcut calls it with a graphic. An
            // overloaded name can't be deduced for an auto parameter, so the cast selects the
            // getter and setter form.
            make.operator()<lk::Color>(
                static_cast<TweenPtr (*)(std::function<lk::Color()>, std::function<void(lk::Color)>,
                                         lk::Color, float)>(lk::tweenColor));
        } else if (isValue<lk::Rect>(S, 3)) {
            make.operator()<lk::Rect>(lk::tweenRect);
        } else {
            // Nil, strings, plain tables and boxes of other classes end here. Because the branches
            // are tried in order and this one throws, tween has been assigned whenever the push
            // below is reached.
            throw lua::ArgumentError(3, "number, lk.Vector2, lk.Vector3, lk.Color or lk.Rect "
                                        "expected, got " +
                                            lua::typeNameAt(S, 3));
        }
        lua::pushValue(S, tween);
        return 1;
    });
}

lk::ScrambleMode scrambleOf(std::optional<int> code) {
    // Text and ToText both convert their scramble argument here, which keeps the accepted codes
    // and the default the same for the two.
    return enumOf(code, 6, "lk.ScrambleMode", lk::ScrambleMode::None);
}

// The material of a graphic or a renderer, made its own first when it is shared with others
// (the default UI material), so that the tween changes this one only.
std::shared_ptr<lk::Material> ownMaterial(lua_State* S, int i) {
    // The argument is read as the common base class so that one parameter can take either a
    // graphic or a renderer, and the casts below tell them apart. A null pointer fails both casts
    // and ends at the ArgumentError.
    lk::Object* o = lua::getArgument<lk::Object*>(S, i);
    if (auto* g = dynamic_cast<lk::Graphic*>(o)) {
        // The pointers are compared, not the contents. After the first call the graphic holds its
        // own copy, so a second tween on it skips this block and works on that same copy. A
        // graphic whose material is any other than the default keeps it as it is.
        if (g->material() == lk::Graphic::defaultMaterial()) {
            const lk::Material& shared = *g->material();
            // The copy is made from the shader name and then given the shared material's float and
            // vector properties, so a tween that starts from a current value finds the one the
            // graphic had before.
            auto own = std::make_shared<lk::Material>(shared.shaderName());
            for (const lk::MaterialFloat& f : shared.floats()) {
                own->setFloat(f.name, f.value);
            }
            for (const lk::MaterialVector& v : shared.vectors()) {
                own->setVector(v.name, v.value);
            }
            // The graphic switches over only once the properties are in place. The return below
            // then yields this new material and not the default one.
            g->setMaterial(own);
        }
        return g->material();
    }
    if (auto* r = dynamic_cast<lk::Renderer*>(o)) {
        // A renderer with an empty material pointer gets a new material of its own, so the tween
        // has something to write to. One that already has a material is used without making a
        // copy.
        if (!r->material) {
            r->material = std::make_shared<lk::Material>("default");
        }
        return r->material;
    }
    throw lua::ArgumentError(i, "a graphic or renderer (with a material) expected");
}

} // namespace

void addTweenShortcuts(lua::ClassBinder<TweenPtr>& tween) {
    using lk::Transform;
    using lk::Vec3;
    // Bindings made with function list typed parameters, and an std::optional among them marks an
    // argument a script may omit. Those made with raw receive the Lua state and read the stack
    // themselves, which is needed where the type or position of an argument varies, or where one
    // argument is read twice.
    tween
        .function("Position", [](Transform* t, Vec3 end,
                                 float d) { return lk::tweenPosition(target(t), end, d); })
        .function("PositionX", [](Transform* t, float end,
                                  float d) { return lk::tweenPositionX(target(t), end, d); })
        .function("PositionY", [](Transform* t, float end,
                                  float d) { return lk::tweenPositionY(target(t), end, d); })
        .function("PositionZ", [](Transform* t, float end,
                                  float d) { return lk::tweenPositionZ(target(t), end, d); })
        .function("LocalPosition",
                  [](Transform* t, Vec3 end, float d) {
                      return lk::tweenLocalPosition(target(t), end, d);
                  })
        .function("LocalScale", [](Transform* t, Vec3 end,
                                   float d) { return lk::tweenLocalScale(target(t), end, d); })
        .function("Rotation",
                  [](Transform* t, Vec3 endEuler, float d, std::optional<int> mode) {
                      // The mode arrives as a plain integer code and is turned into the enum here,
                      // with Shortest as the value for a call that omits it. LocalRotation does
                      // the same.
                      return lk::tweenRotation(
                          target(t), endEuler, d,
                          enumOf(mode, 2, "lk.RotateMode", lk::RotateMode::Shortest));
                  })
        .function("LocalRotation",
                  [](Transform* t, Vec3 endEuler, float d, std::optional<int> mode) {
                      return lk::tweenLocalRotation(
                          target(t), endEuler, d,
                          enumOf(mode, 2, "lk.RotateMode", lk::RotateMode::Shortest));
                  })
        .function("PunchPosition",
                  [](Transform* t, Vec3 punch, float d, std::optional<int> vibrato,
                     std::optional<float> elasticity) {
                      // The two trailing arguments fall back to 10 and 1, so PunchPosition(t, v,
                      // 0.5) means the same as PunchPosition(t, v, 0.5, 10, 1). PunchScale and
                      // PunchRotation use the same defaults and should stay in step.
                      return lk::punchPosition(target(t), punch, d, vibrato.value_or(10),
                                               elasticity.value_or(1));
                  })
        .function("PunchScale",
                  [](Transform* t, Vec3 punch, float d, std::optional<int> vibrato,
                     std::optional<float> elasticity) {
                      return lk::punchScale(target(t), punch, d, vibrato.value_or(10),
                                            elasticity.value_or(1));
                  })
        .function("PunchRotation",
                  [](Transform* t, Vec3 punch, float d, std::optional<int> vibrato,
                     std::optional<float> elasticity) {
                      return lk::punchRotation(target(t), punch, d, vibrato.value_or(10),
                                               elasticity.value_or(1));
                  })
        // strength: a number (every axis) or a Vector3.
        .raw("ShakePosition",
             [](lua_State* S) {
                 // Passing true tells shake that slot 6 is snapping and slot 7 fadeOut. Of the
                 // three shakes only this one has an engine call that takes a snapping flag.
                 return shake(
                     S, true,
                     [](Transform& t, float d, Vec3 s, int v, float r, bool snap, bool fade) {
                         return lk::shakePosition(t, d, s, v, r, snap, fade);
                     });
             })
        .raw("ShakeRotation",
             [](lua_State* S) {
                 // With false, fadeOut moves up to slot 6. The unnamed bool takes the snapping
                 // value, which is always false here, so that the callback still fits the call in
                 // shake.
                 return shake(S, false,
                              [](Transform& t, float d, Vec3 s, int v, float r, bool, bool fade) {
                                  return lk::shakeRotation(t, d, s, v, r, fade);
                              });
             })
        .raw("ShakeScale",
             [](lua_State* S) {
                 return shake(S, false,
                              [](Transform& t, float d, Vec3 s, int v, float r, bool, bool fade) {
                                  return lk::shakeScale(t, d, s, v, r, fade);
                              });
             })
        .function("Path",
                  [](Transform* t, std::vector<Vec3> points, float d, std::optional<int> type,
                     std::optional<int> mode) -> TweenPtr {
                      return lk::tweenPath(target(t), std::move(points), d,
                                           enumOf(type, 2, "lk.PathType", lk::PathType::Linear),
                                           enumOf(mode, 4, "lk.PathMode", lk::PathMode::Full3D));
                  })
        .function("LocalPath",
                  [](Transform* t, std::vector<Vec3> points, float d, std::optional<int> type,
                     std::optional<int> mode) -> TweenPtr {
                      // This differs from Path only in the final true, which asks tweenPath for
                      // the local variant. The type and mode codes are converted in the same way
                      // in both.
                      return lk::tweenPath(target(t), std::move(points), d,
                                           enumOf(type, 2, "lk.PathType", lk::PathType::Linear),
                                           enumOf(mode, 4, "lk.PathMode", lk::PathMode::Full3D),
                                           true);
                  })
        .function("AnchorPosition",
                  [](lk::UIRect* r, lk::Vec2 end, float d) {
                      return lk::tweenAnchoredPosition(target(r), end, d);
                  })
        .function("SizeDelta", [](lk::UIRect* r, lk::Vec2 end,
                                  float d) { return lk::tweenSizeDelta(target(r), end, d); })
        // Images, labels and every other graphic.
        .function("Color", [](lk::Graphic* g, lk::Color end,
                              float d) { return lk::tweenColor(target(g), end, d); })
        .function("Fade", [](lk::Graphic* g, float alpha,
                             float d) { return lk::tweenFade(target(g), alpha, d); })
        .function("Text",
                  [](lk::TextLabel* l, std::string end, float d, std::optional<int> scramble,
                     std::optional<std::string> chars) {
                      return lk::tweenText(target(l), std::move(end), d, scrambleOf(scramble),
                                           chars.value_or(""));
                  })
        .function("OrthoSize", [](lk::Camera* c, float end,
                                  float d) { return lk::tweenOrthographicSize(target(c), end, d); })
        .function("BackgroundColor",
                  [](lk::Camera* c, lk::Color end, float d) {
                      return lk::tweenBackgroundColor(target(c), end, d);
                  })
        .function("LineColors",
                  [](lk::LineRenderer* l, lk::Color start, lk::Color end, float d) {
                      return lk::tweenLineColors(target(l), start, end, d);
                  })
        // MaterialFloat(graphicOrRenderer, name, value, duration), MaterialColor(…, color, …).
        .raw("MaterialFloat",
             [](lua_State* S) {
                 return lua::protect(S, [S] {
                     // The material comes first because the tween is built on it. This step can
                     // already change the object: if a later argument is wrong and throws, the
                     // graphic or renderer keeps the material it was just given.
                     auto material = ownMaterial(S, 1);
                     TweenPtr t = lk::tweenMaterialFloat(
                         material, lua::getArgument<std::string>(S, 2),
                         lua::getArgument<float>(S, 3), lua::getArgument<float>(S, 4));
                     // The tween was created from the material alone, so the object the script
                     // passed is set as its target separately. Argument 1 is read a second time
                     // because ownMaterial returns only the material.
                     t->setTarget(lua::getArgument<lk::Object*>(S, 1));
                     lua::pushValue(S, t);
                     return 1;
                 });
             })
        .raw("MaterialColor",
             [](lua_State* S) {
                 return lua::protect(S, [S] {
                     // The steps and their order are those of MaterialFloat; only the type of the
                     // value in slot 3 differs.
                     auto material = ownMaterial(S, 1);
                     TweenPtr t = lk::tweenMaterialColor(
                         material, lua::getArgument<std::string>(S, 2),
                         lua::getArgument<lk::Color>(S, 3), lua::getArgument<float>(S, 4));
                     t->setTarget(lua::getArgument<lk::Object*>(S, 1));
                     lua::pushValue(S, t);
                     return 1;
                 });
             })
        .raw("To", tweenTo)
        .function("ToInt",
                  [](std::function<int()> get, std::function<void(int)> set, int end, float d) {
                      // As in To, both functions are checked before they are moved into the tween.
                      if (!get || !set) {
                          throw std::invalid_argument(
                              "lk.Tween.ToInt: the getter and setter must be functions");
                      }
                      return lk::tweenInt(std::move(get), std::move(set), end, d);
                  })
        .function("ToText",
                  [](std::function<std::string()> get, std::function<void(std::string)> set,
                     std::string end, float d, std::optional<int> scramble,
                     std::optional<std::string> chars) {
                      if (!get || !set) {
                          throw std::invalid_argument(
                              "lk.Tween.ToText: the getter and setter must be functions");
                      }
                      return lk::tweenText(std::move(get), std::move(set), std::move(end), d,
                                           scrambleOf(scramble), chars.value_or(""));
                  })
        // A virtual tween: a number from `from` to `to`, given to `onValue` at every update.
        .function("Float",
                  [](float from, float to, float duration, std::function<void(float)> onValue) {
                      if (!onValue) {
                          throw std::invalid_argument("lk.Tween.Float: onValue must be a function");
                      }
                      return lk::virtualFloat(from, to, duration, std::move(onValue));
                  })
        .function("DelayedCall",
                  [](float delay, std::function<void()> callback, std::optional<bool> unscaled) {
                      // An omitted third argument means false, so a call is delayed in scaled time
                      // unless the script asks otherwise.
                      return lk::delayedCall(delay, std::move(callback), unscaled.value_or(false));
                  })
        // EasedValue(from, to, share, ease): ease an lk.Ease code or an lk.EaseFunction.
        .raw("EasedValue", [](lua_State* S) {
            // This is a raw binding because the fourth argument may be a code or a function, and
            // easeFunctionAt has to look at the stack slot to tell which.
            return lua::protect(S, [S] {
                float from = lua::getArgument<float>(S, 1);
                float to = lua::getArgument<float>(S, 2);
                float share = lua::getArgument<float>(S, 3);
                lua::pushValue(S, lk::easedValue(from, to, share, easeFunctionAt(S, 4)));
                return 1;
            });
        });
}

} // namespace lumenkite::tween_wrap
