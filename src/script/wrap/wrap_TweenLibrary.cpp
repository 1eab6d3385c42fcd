// The tween library's global entry point and its helpers for scripts: lk.Tweens (defaults,
// counts, grouped control by id or target), lk.Sequence.new, lk.TweenParams, lk.EaseFactory
// with lk.EaseFunction, and the enumerations lk.AutoPlay, lk.AxisConstraint, lk.Ease,
// lk.LogBehaviour, lk.LoopType, lk.PathMode, lk.PathType, lk.RotateMode, lk.ScrambleMode,
// lk.TweenType and lk.UpdateType.

#include "engine/tween/EaseFactory.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/StringTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "script/wrap/wrap_Tween.h"

namespace lumenkite::tween_wrap {

namespace {

using lk::TweenPtr;
using Control = lk::Tweens::Control;

// Play([idOrTarget]) …: nil for every tween, a string or number for an id, an engine object for
// its tweens. Answers the number of tweens reached.
template <Control What>
int control(lua_State* S) {
    // The action is a template parameter, so each name bound below, such as Play or Pause, gets a
    // plain function of its own that raw can register, and all of them share this body.
    return lua::protect(S, [S] {
        lk::Tweens& tweens = lk::Tweens::get();
        std::size_t n = 0;
        // Tested first, because nil means all tweens. A script that passes an unset variable by
        // mistake therefore reaches all of them and not none.
        if (lua_isnoneornil(S, 1)) {
            n = tweens.control(What);
        } else if (lua_type(S, 1) == LUA_TSTRING || lua_type(S, 1) == LUA_TNUMBER) {
            n = tweens.control(What, idAt(S, 1));
        } else if (lk::Object* o = lua::getArgument<lk::Object*>(S, 1)) {
            n = tweens.control(What, *o);
        }
        lua::pushValue(S, n);
        return 1;
    });
}

// Chooses its tweens as control does, but stands apart because the kill calls take a further flag.
int kill(lua_State* S) {
    return lua::protect(S, [S] {
        lk::Tweens& tweens = lk::Tweens::get();
        // A missing flag counts as false. Lua's own truth rule applies, so the number 0 counts as
        // true.
        bool complete = lua_toboolean(S, 2) != 0;
        std::size_t n = 0;
        if (lua_isnoneornil(S, 1)) {
            // Counted before the kill, since killAll's result is not used and the active count
            // would no longer tell how many there were.
            n = tweens.activeCount();
            tweens.killAll(complete);
        } else if (lua_type(S, 1) == LUA_TSTRING || lua_type(S, 1) == LUA_TNUMBER) {
            n = tweens.killId(idAt(S, 1), complete);
        } else if (lk::Object* o = lua::getArgument<lk::Object*>(S, 1)) {
            n = tweens.killTarget(*o, complete);
        }
        lua::pushValue(S, n);
        return 1;
    });
}

// Reads one curve key and leaves the stack as it found it, so a long list does not make the stack
// grow. The table index must be absolute, because the pushes in here would shift a relative one.
lk::EaseKey keyOf(lua_State* S, int table, int index) {
    lua_rawgeti(S, table, index);
    if (!lua_istable(S, -1)) {
        // Popped before the throw, so this path leaves the stack balanced as well.
        lua_pop(S, 1);
        throw std::invalid_argument("lk.EaseFactory.FromCurve: key " + std::to_string(index) +
                                    " is not a table {time, value, inTangent, outTangent}");
    }
    // A named field wins and the position is tried only when the name gives nil. {0.5, 1} and
    // {time = 0.5, value = 1} therefore make the same key.
    auto field = [S](const char* name, int position) {
        lua::getFieldOf(S, -1, name);
        if (lua_isnil(S, -1)) {
            // Removing the nil puts the key table back on top, which is where the -1 in the next
            // line expects it.
            lua_pop(S, 1);
            lua_rawgeti(S, -1, position);
        }
        // lua_tonumber gives 0 for nil, so tangents that are left out become 0.
        auto v = static_cast<float>(lua_tonumber(S, -1));
        lua_pop(S, 1);
        return v;
    };
    lk::EaseKey key{field("time", 1), field("value", 2), field("inTangent", 3),
                    field("outTangent", 4)};
    lua_pop(S, 1);
    return key;
}

// Enumerations as tables of constants, from the names in their code order.
void enumeration(lua_State* L, const char* luaName, std::initializer_list<const char*> names) {
    // The position in the list is the code. For lk.LoopType, Restart becomes 0, Yoyo 1 and
    // Incremental 2. Scripts send these numbers back and enumOf casts them straight to the C++
    // enumeration, so the order of the names must match the enumeration's values.
    lua::TableBinder table(L, luaName);
    int code = 0;
    for (const char* name : names) {
        table.constant(name, code++);
    }
}

} // namespace

// The counts passed to enumOf and the name lists at the end depend on each other. Another loop
// type, for example, needs its name in the lk.LoopType list and the count 3 raised in SetLoops,
// here and in the lk.Tween binding, and in defaultLoopType.
void bindTweenLibrary(lua_State* L) {
    // The return type is spelled out so that the script receives the handle type bound as
    // lk.Tween. Append, Join and the other sequence methods find the sequence again by a cast.
    lua::TableBinder(L, "lk.Sequence").function("new", []() -> TweenPtr {
        return lk::makeSequence();
    });

    // A set of settings kept as plain values; nothing reaches a tween until SetAs calls applyTo.
    // The setters return no value, unlike those of lk.Tween, so they are called one by one.
    lua::ClassBinder<lk::TweenParams>(L, "lk.TweenParams")
        .function("new", [] { return lk::TweenParams{}; })
        .rawMethod("SetEase",
                   [](lua_State* S) {
                       return lua::protect(S, [S] {
                           lk::TweenParams& p = lua::BoundValue<lk::TweenParams>::ref(S, 1);
                           if (lua_type(S, 2) == LUA_TNUMBER) {
                               p.ease = easeOf(lua::getArgument<int>(S, 2));
                               // Clears a function left by an earlier SetEase, so that the code
                               // chosen now is not mixed with an old custom ease.
                               p.customEase = nullptr;
                               p.overshootOrAmplitude =
                                   lua::getArgument<std::optional<float>>(S, 3).value_or(
                                       lk::kDefaultOvershoot);
                               p.period = lua::getArgument<std::optional<float>>(S, 4).value_or(0);
                           } else {
                               // A number has been dealt with above, so easeFunctionAt takes its
                               // script ease branch here. The code, overshoot and period fields
                               // keep their earlier values.
                               p.customEase = easeFunctionAt(S, 2);
                           }
                           return 0;
                       });
                   })
        .method("SetLoops",
                [](lk::TweenParams& p, int loops, std::optional<int> type) {
                    p.loops = loops;
                    // Leaving the type out stores Restart, even if an earlier call had chosen
                    // another type.
                    p.loopType = enumOf(type, 3, "lk.LoopType", lk::LoopType::Restart);
                })
        .method("SetDelay", [](lk::TweenParams& p, float s) { p.delay = s; })
        .method("SetUpdate",
                [](lk::TweenParams& p, int type, std::optional<bool> unscaled) {
                    // The type is a required int in this method, so the {} fallback is not used.
                    // The enumeration has to be named in the call because it cannot be deduced
                    // from {}.
                    p.updateType = enumOf<lk::UpdateType>(type, 4, "lk.UpdateType", {});
                    p.unscaled = unscaled.value_or(false);
                })
        .method("SetRelative",
                [](lk::TweenParams& p, std::optional<bool> on) { p.relative = on.value_or(true); })
        .method("SetSnapping",
                [](lk::TweenParams& p, std::optional<bool> on) { p.snapping = on.value_or(true); })
        .method("SetSpeedBased", [](lk::TweenParams& p,
                                    std::optional<bool> on) { p.speedBased = on.value_or(true); })
        .method("SetAutoKill",
                [](lk::TweenParams& p, std::optional<bool> on) { p.autoKill = on.value_or(true); })
        .method("SetTimeScale", [](lk::TweenParams& p, float s) { p.timeScale = s; })
        .method("SetId", [](lk::TweenParams& p, std::string id) { p.id = std::move(id); })
        .method("OnStart", [](lk::TweenParams& p, std::function<void()> f) { p.onStart = f; })
        .method("OnPlay", [](lk::TweenParams& p, std::function<void()> f) { p.onPlay = f; })
        .method("OnUpdate", [](lk::TweenParams& p, std::function<void()> f) { p.onUpdate = f; })
        .method("OnStepComplete",
                [](lk::TweenParams& p, std::function<void()> f) { p.onStepComplete = f; })
        .method("OnComplete", [](lk::TweenParams& p, std::function<void()> f) { p.onComplete = f; })
        .method("OnKill", [](lk::TweenParams& p, std::function<void()> f) { p.onKill = f; });

    lua::ClassBinder<ScriptEase>(L, "lk.EaseFunction")
        .method("Evaluate", [](const ScriptEase& e, float time, float duration) {
            // The ends are fixed here and the function runs only for times strictly between them.
            // With a duration of 2, time 0 gives 0, time 2.5 gives 1 and time 1 calls function(1,
            // 2). With a duration of 0 the function is not called, so it does not have to deal
            // with dividing by zero.
            if (time <= 0) {
                return 0.0f;
            }
            if (time >= duration) {
                return 1.0f;
            }
            return e.function(time, duration);
        });

    lua::TableBinder(L, "lk.EaseFactory")
        // keys: a list of {time, value, inTangent, outTangent} (or tables with those names).
        .raw("FromCurve",
             [](lua_State* S) {
                 return lua::protect(S, [S] {
                     // Tested before lua_rawlen, which would give the length in bytes for a
                     // string.
                     if (!lua_istable(S, 1)) {
                         throw lua::ArgumentError(1, "table of keys expected, got " +
                                                         lua::typeNameAt(S, 1));
                     }
                     std::vector<lk::EaseKey> keys;
                     // The raw length ignores a __len metamethod. The list should have no holes,
                     // since Lua does not fix the length of a table that has them.
                     auto n = static_cast<int>(lua_rawlen(S, 1));
                     for (int k = 1; k <= n; ++k) {
                         // Slot 1 is an absolute index, as keyOf needs. A bad key throws, and no
                         // ease is built from the keys before it.
                         keys.push_back(keyOf(S, 1, k));
                     }
                     lua::pushValue(S, ScriptEase{lk::easeFromCurve(std::move(keys))});
                     return 1;
                 });
             })
        .function("WithParameters",
                  [](int code, float overshootOrAmplitude, std::optional<float> period) {
                      // easeOf refuses a bad code before the function is built. The overshoot or
                      // amplitude has to be given, while a missing period becomes 0.
                      return ScriptEase{lk::easeWithParameters(easeOf(code), overshootOrAmplitude,
                                                               period.value_or(0))};
                  })
        .raw("StopMotion", [](lua_State* S) {
            return lua::protect(S, [S] {
                int fps = lua::getArgument<int>(S, 1);
                // Without an ease the stepping is applied to a linear one. Otherwise argument 2
                // may be a code or an lk.EaseFunction, even one made by another factory call.
                lk::EaseFunction ease = lua_isnoneornil(S, 2)
                                            ? lk::easeWithParameters(lk::Ease::Linear, 0, 0)
                                            : easeFunctionAt(S, 2);
                // The inner ease is moved in, as nothing here needs it afterwards.
                lua::pushValue(S, ScriptEase{lk::stopMotionEase(fps, std::move(ease))});
                return 1;
            });
        });

    lua::TableBinder(L, "lk.Tweens")
        .getter("activeCount", [] { return lk::Tweens::get().activeCount(); })
        .getter("playingCount", [] { return lk::Tweens::get().playingCount(); })
        .function("PlayingTweens", [] { return lk::Tweens::get().playingTweens(); })
        .function("TweensById", [](std::string id) { return lk::Tweens::get().tweensById(id); })
        .function("TweensOfTarget",
                  [](lk::Object* o) {
                      // A null object gives an empty list, so the engine is not asked to
                      // dereference it.
                      return o ? lk::Tweens::get().tweensOfTarget(*o) : std::vector<TweenPtr>{};
                  })
        .function("KillAll",
                  [](std::optional<bool> complete) {
                      // Without an argument the tweens are killed and not completed first.
                      lk::Tweens::get().killAll(complete.value_or(false));
                  })
        // The number of tweens killed.
        .function("KillTarget",
                  [](lk::Object* o, std::optional<bool> complete) -> std::size_t {
                      // A null target kills nothing and answers 0. The raw Kill below differs:
                      // there nil stands for all tweens.
                      return o ? lk::Tweens::get().killTarget(*o, complete.value_or(false)) : 0;
                  })
        .raw("Kill", kill)
        .raw("Play", control<Control::Play>)
        .raw("Pause", control<Control::Pause>)
        .raw("TogglePause", control<Control::TogglePause>)
        .raw("Restart", control<Control::Restart>)
        .raw("Rewind", control<Control::Rewind>)
        .raw("Complete", control<Control::Complete>)
        .raw("PlayForward", control<Control::PlayForward>)
        .raw("PlayBackwards", control<Control::PlayBackwards>)
        .raw("Flip", control<Control::Flip>)
        .raw("Goto",
             [](lua_State* S) {
                 return lua::protect(S, [S] {
                     // Takes an id and nothing else, so nil or an object raises an error from
                     // idAt, where Play and the like would accept it. A missing third argument
                     // counts as false.
                     lua::pushValue(S, lk::Tweens::get().goTo(idAt(S, 1),
                                                              lua::getArgument<float>(S, 2),
                                                              lua_toboolean(S, 3) != 0));
                     return 1;
                 });
             })
        .function("ManualUpdate",
                  [](float seconds, std::optional<float> unscaled) {
                      // With one argument both clocks move by the same amount: ManualUpdate(0.1)
                      // passes 0.1 twice, and ManualUpdate(0.1, 0.2) keeps them apart.
                      lk::Tweens::get().manualUpdate(seconds, unscaled.value_or(seconds));
                  })
        .function(
            "SetRandomSeed",
            [](double seed) { lk::Tweens::get().setRandomSeed(static_cast<std::uint64_t>(seed)); })
        .property(
            "timeScale", [] { return lk::Tweens::get().timeScale(); },
            [](float s) { lk::Tweens::get().setTimeScale(s); })
        .property(
            "defaultEase", [] { return static_cast<int>(lk::defaultEase()); },
            [](int code) { lk::setDefaultEase(easeOf(code)); })
        .property(
            "defaultAutoPlay", [] { return static_cast<int>(lk::tweenDefaults().autoPlay); },
            [](int v) {
                // Codes 0 to 3 pass, matching the four names of lk.AutoPlay. A bad code throws
                // before the assignment, so the old default stays.
                lk::tweenDefaults().autoPlay = enumOf<lk::AutoPlay>(v, 4, "lk.AutoPlay", {});
            })
        .property(
            "defaultAutoKill", [] { return lk::tweenDefaults().autoKill; },
            [](bool v) { lk::tweenDefaults().autoKill = v; })
        .property(
            "defaultLoopType", [] { return static_cast<int>(lk::tweenDefaults().loopType); },
            [](int v) {
                lk::tweenDefaults().loopType = enumOf<lk::LoopType>(v, 3, "lk.LoopType", {});
            })
        .property(
            "defaultUpdateType", [] { return static_cast<int>(lk::tweenDefaults().updateType); },
            [](int v) {
                lk::tweenDefaults().updateType = enumOf<lk::UpdateType>(v, 4, "lk.UpdateType", {});
            })
        .property(
            "defaultUnscaledTime", [] { return lk::tweenDefaults().unscaled; },
            [](bool v) { lk::tweenDefaults().unscaled = v; })
        .property(
            "logBehaviour", [] { return static_cast<int>(lk::tweenDefaults().logBehaviour); },
            [](int v) {
                lk::tweenDefaults().logBehaviour =
                    enumOf<lk::LogBehaviour>(v, 3, "lk.LogBehaviour", {});
            })
        .function("Evaluate", [](int code, float time, float duration) {
            // The code is checked, but time and duration go to the engine as given, without the
            // fixed ends of lk.EaseFunction's Evaluate.
            return lk::evaluateEase(easeOf(code), time, duration);
        });

    {
        // Built from the engine's own names and last code, so there is no list of names here to
        // keep in step. Its upper limit is the one easeOf tests against, so all codes in this
        // table are accepted there.
        lua::TableBinder eases(L, "lk.Ease");
        for (int code = 0; code <= lk::kLastEaseCode; ++code) {
            // Copied into a std::string because constant takes a zero-terminated name.
            std::string name(lk::easeName(lk::easeFromCode(code)));
            eases.constant(name.c_str(), code);
        }
    }
    enumeration(L, "lk.AutoPlay", {"None", "AutoPlaySequences", "AutoPlayTweeners", "All"});
    // These are bit flags and not running codes, so enumeration cannot build them. A script adds
    // them up: X and Y together are 2 + 4 = 6, which SetOptions takes as one number.
    lua::TableBinder(L, "lk.AxisConstraint")
        .constant("None", 0)
        .constant("X", 2)
        .constant("Y", 4)
        .constant("Z", 8)
        .constant("W", 16);
    enumeration(L, "lk.LogBehaviour", {"Default", "Verbose", "ErrorsOnly"});
    enumeration(L, "lk.LoopType", {"Restart", "Yoyo", "Incremental"});
    enumeration(L, "lk.PathMode", {"Ignore", "Full3D", "TopDown2D", "Sidescroller2D"});
    enumeration(L, "lk.PathType", {"Linear", "CatmullRom"});
    enumeration(L, "lk.RotateMode", {"Shortest", "Beyond360"});
    enumeration(L, "lk.ScrambleMode",
                {"None", "All", "Uppercase", "Lowercase", "Numerals", "Custom"});
    // The tweenType getter of lk.Tween returns these codes, so the order here has to follow the
    // engine's type values.
    enumeration(L, "lk.TweenType", {"Tweener", "Sequence", "Callback"});
    // Shared by SetUpdate on tweens and on lk.TweenParams, by defaultUpdateType and by the
    // updateType getter; the three that take a code check it against 4.
    enumeration(L, "lk.UpdateType", {"Normal", "Late", "Fixed", "Manual"});
}

} // namespace lumenkite::tween_wrap
