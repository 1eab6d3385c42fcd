// The tween library for scripts: lk.Tween, a running tween (or sequence), with chained
// settings, callbacks, control and state. The shortcuts that start tweens
// (lk.Tween.Position(transform, end, duration) …) are in wrap_TweenShortcuts.cpp, the global
// entry point lk.Tweens, lk.Sequence, lk.TweenParams, lk.EaseFactory and the enumerations in
// wrap_TweenLibrary.cpp.

#include "script/wrap/wrap_Tween.h"

#include "engine/scene/Transform.h"
#include "engine/tween/EaseFactory.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "script/wrap/ScriptApi.h"

#include <memory>

namespace lumenkite {

namespace tween_wrap {

// Binds a shared pointer to a tween as lk.Tween. Settings change the tween in place and give the
// same handle back, so scripts can chain them, while getters read its current state. The readers
// at the top, shared with the other tween wrap files, turn script arguments into engine values and
// throw on bad ones. Sequence and path methods first cast the tween to the type they need, so one
// script class serves all kinds. bindTween finishes by adding the shortcuts and the library
// tables, so one call sets up the whole tween API.
lk::Ease easeOf(int code) {
    // The last code is itself valid, hence > and not >=. The test comes before easeFromCode, so
    // that function is given codes from the known range only.
    if (code < 0 || code > lk::kLastEaseCode) {
        throw std::invalid_argument("ease code " + std::to_string(code) + " is not one of 0.." +
                                    std::to_string(lk::kLastEaseCode));
    }
    return lk::easeFromCode(code);
}

// Overshoot and period matter only for an ease code. A script ease is a finished function with its
// shape already built in, so both are ignored for it.
void setEaseAt(lua_State* L, int i, lk::Tween& tween, float overshoot, float period) {
    // lua_type is used because lua_isnumber would also accept a numeric string. The text "3" is
    // therefore not taken as ease code 3 but goes on to the ScriptEase conversion.
    if (lua_type(L, i) == LUA_TNUMBER) {
        tween.setEase(easeOf(lua::getArgument<int>(L, i)), overshoot, period);
    } else {
        tween.setEase(lua::getArgument<ScriptEase>(L, i).function);
    }
}

// Gives callers one form to work with whichever way the script names the ease. A code gets the
// default overshoot and a period of 0, since there is no place here to pass others.
lk::EaseFunction easeFunctionAt(lua_State* L, int i) {
    if (lua_type(L, i) == LUA_TNUMBER) {
        return lk::easeWithParameters(easeOf(lua::getArgument<int>(L, i)), lk::kDefaultOvershoot,
                                      0);
    }
    return lua::getArgument<ScriptEase>(L, i).function;
}

std::string idAt(lua_State* L, int i) {
    // Other types must stop here: lua_tostring returns null for them, and a std::string must not
    // be built from null.
    if (lua_type(L, i) != LUA_TSTRING && lua_type(L, i) != LUA_TNUMBER) {
        throw lua::ArgumentError(i, "a tween id (string or number) expected, got " +
                                        lua::typeNameAt(L, i));
    }
    // For a number, lua_tostring also changes the stack slot to text. The number 7 gives the id
    // "7", so SetId(7) and SetId("7") name the same tween.
    return lua_tostring(L, i);
}

} // namespace tween_wrap

namespace {

using lk::TweenPtr;
using tween_wrap::enumOf;

// A script callback for the tween's events (nil clears it).
lk::Tween::Callback callbackOf(const lua::LuaFunction& f) {
    // An empty function must become a null callback; wrapped in the lambda below it would look
    // like a callback that is set.
    if (!f) {
        return nullptr;
    }
    // The lambda holds its own copy of the function, because the callback outlives this call. The
    // script function gets no arguments.
    return [f] { f.call(); };
}

// The handle's static type is the base tween, so a dynamic_cast finds out at run time whether it
// is a sequence. Calling Append on an ordinary tween thus ends in a script error. The reference is
// good for as long as the caller's handle keeps the tween alive.
lk::Sequence& sequenceOf(const TweenPtr& t) {
    auto* s = dynamic_cast<lk::Sequence*>(t.get());
    if (s == nullptr) {
        throw std::invalid_argument("the tween is not a sequence (make one with lk.Sequence.new)");
    }
    return *s;
}

// The same run-time test for path tweens, used by SetLookAt and SetClosed.
lk::PathTween& pathOf(const TweenPtr& t) {
    auto* p = dynamic_cast<lk::PathTween*>(t.get());
    if (p == nullptr) {
        throw std::invalid_argument("the tween is not a path tween (lk.Tween.Path)");
    }
    return *p;
}

// A chained setting: runs `f(tween, args...)` and returns the tween.
template <class F, class... A>
auto chainedOf(F f, void (F::*)(lk::Tween&, A...) const) {
    // The unnamed member pointer parameter exists only so that the compiler can deduce A from it.
    // For SetDelay's lambda (Tween&, float), A is float and the result takes (TweenPtr&, float), a
    // signature with concrete types.
    return [f](TweenPtr& t, A... args) {
        f(*t, args...);
        return t;
    };
}
// Taking the address of the call operator works for a lambda with one plain operator. It must
// return void, take lk::Tween& first and be neither generic nor mutable, or the deduction in
// chainedOf fails.
template <class F>
auto chained(F f) {
    return chainedOf(f, &F::operator());
}

using Setter = lk::Tween& (lk::Tween::*)(lk::Tween::Callback);
// The member pointer is fixed when the method is bound and the script function arrives with the
// call. The setter's own lk::Tween& result is dropped and the shared handle returned in its place,
// so the chain keeps its share in the tween.
auto callbackSetter(Setter setter) {
    return [setter](TweenPtr& t, lua::LuaFunction f) {
        ((*t).*setter)(callbackOf(f));
        return t;
    };
}

} // namespace

// The bound value is the shared pointer, so a script's handle keeps the tween object in memory and
// can still be asked for isActive after a kill. Two handles may point at one tween, which is why
// __eq compares the pointers. The type getters return plain integers, to be compared with the
// constants that bindTweenLibrary registers.
void bindTween(lua_State* L) {
    // Kept in a variable because addTweenShortcuts needs the same binder once more at the end.
    lua::ClassBinder<TweenPtr> tween(L, "lk.Tween");
    tween
        // ease: an lk.Ease code or an lk.EaseFunction from lk.EaseFactory.
        .rawMethod("SetEase",
                   [](lua_State* S) {
                       // Raw because argument 2 may be a number or an lk.EaseFunction, which
                       // setEaseAt tells apart on the stack.
                       return lua::protect(S, [S] {
                           TweenPtr& t = lua::BoundValue<TweenPtr>::ref(S, 1);
                           // SetEase(code) alone uses the default overshoot and a period of 0; nil
                           // in either place does the same.
                           float overshoot = lua::getArgument<std::optional<float>>(S, 3).value_or(
                               lk::kDefaultOvershoot);
                           float period = lua::getArgument<std::optional<float>>(S, 4).value_or(0);
                           tween_wrap::setEaseAt(S, 2, *t, overshoot, period);
                           // Cuts the stack down to the tween itself, so that the one result is
                           // the very object the script called the method on.
                           lua_settop(S, 1);
                           return 1;
                       });
                   })
        // -1 loops for ever.
        .method("SetLoops",
                [](TweenPtr& t, int loops, std::optional<int> type) {
                    // The 3 is the number of names in lk.LoopType: codes 0 to 2 pass and 3 throws.
                    // Without a type the loops restart.
                    t->setLoops(loops, enumOf(type, 3, "lk.LoopType", lk::LoopType::Restart));
                    return t;
                })
        .method("SetDelay", chained([](lk::Tween& t, float s) { t.setDelay(s); }))
        .method("SetUnscaledTime", chained([](lk::Tween& t, std::optional<bool> on) {
                    // A bare SetUnscaledTime() switches the setting on; a script has to pass false
                    // to switch it off. The other on/off settings here follow the same rule.
                    t.setUnscaledTime(on.value_or(true));
                }))
        .method("SetUpdate",
                chained([](lk::Tween& t, std::optional<int> type, std::optional<bool> unscaled) {
                    // A missing unscaled flag means false here, the opposite of a bare
                    // SetUnscaledTime(). The 4 matches the names in lk.UpdateType.
                    t.setUpdate(enumOf(type, 4, "lk.UpdateType", lk::UpdateType::Normal),
                                unscaled.value_or(false));
                }))
        .method("SetSnapping", chained([](lk::Tween& t, std::optional<bool> on) {
                    t.setSnapping(on.value_or(true));
                }))
        .method("SetRelative", chained([](lk::Tween& t, std::optional<bool> on) {
                    t.setRelative(on.value_or(true));
                }))
        .method("From",
                chained([](lk::Tween& t, std::optional<bool> on) { t.setFrom(on.value_or(true)); }))
        .method("SetSpeedBased", chained([](lk::Tween& t, std::optional<bool> on) {
                    t.setSpeedBased(on.value_or(true));
                }))
        .method("SetAutoKill", chained([](lk::Tween& t, std::optional<bool> on) {
                    t.setAutoKill(on.value_or(true));
                }))
        .method("SetTimeScale", chained([](lk::Tween& t, float s) { t.setTimeScale(s); }))
        // lk.AxisConstraint flags: only those axes move.
        .method("SetOptions", chained([](lk::Tween& t, int axes) { t.setAxisConstraint(axes); }))
        .method("SetTarget", chained([](lk::Tween& t, lk::Object* o) { t.setTarget(o); }))
        .rawMethod("SetId",
                   [](lua_State* S) {
                       return lua::protect(S, [S] {
                           // Raw because the id may be a string or a number. idAt may rewrite slot
                           // 2 as text, which does no harm because the next line drops that slot.
                           lua::BoundValue<TweenPtr>::ref(S, 1)->setId(tween_wrap::idAt(S, 2));
                           lua_settop(S, 1);
                           return 1;
                       });
                   })
        .method("SetAs", chained([](lk::Tween& t, const lk::TweenParams& p) { p.applyTo(t); }))
        // Paths: what the traveller looks at (a share of the way ahead, a point, a transform).
        .rawMethod(
            "SetLookAt",
            [](lua_State* S) {
                return lua::protect(S, [S] {
                    // Comes first, so a tween that is not a path is refused before the target is
                    // looked at.
                    lk::PathTween& p = pathOf(lua::BoundValue<TweenPtr>::ref(S, 1));
                    // The three kinds of target are told apart in turn: a number, then a boxed
                    // Vec3, and anything else is read as a transform. The null test on the box
                    // must come before cls(), since a value need not have a box.
                    if (lua_type(S, 2) == LUA_TNUMBER) {
                        p.setLookAhead(lua::getArgument<float>(S, 2));
                    } else if (lua::boxAt(S, 2) != nullptr &&
                               lua::boxAt(S, 2)->cls().derivesFrom(lua::classOf<lk::Vec3>())) {
                        p.setLookAt(lua::getArgument<lk::Vec3>(S, 2));
                    } else {
                        auto* target = lua::getArgument<lk::Transform*>(S, 2);
                        // setLookAtTarget takes a reference, so a null pointer has to be stopped
                        // before it is dereferenced.
                        if (target == nullptr) {
                            throw std::invalid_argument(
                                "the look-at transform is nil or destroyed");
                        }
                        p.setLookAtTarget(*target);
                    }
                    lua_settop(S, 1);
                    return 1;
                });
            })
        .method("SetClosed",
                [](TweenPtr& t, std::optional<bool> on) {
                    pathOf(t).setClosed(on.value_or(true));
                    return t;
                })
        .method("OnStart", callbackSetter(&lk::Tween::onStart))
        .method("OnPlay", callbackSetter(&lk::Tween::onPlay))
        .method("OnPause", callbackSetter(&lk::Tween::onPause))
        .method("OnRewind", callbackSetter(&lk::Tween::onRewind))
        .method("OnUpdate", callbackSetter(&lk::Tween::onUpdate))
        .method("OnStepComplete", callbackSetter(&lk::Tween::onStepComplete))
        .method("OnComplete", callbackSetter(&lk::Tween::onComplete))
        .method("OnKill", callbackSetter(&lk::Tween::onKill))
        .method("Kill", [](TweenPtr& t,
                           std::optional<bool> complete) { t->kill(complete.value_or(false)); })
        .method("Complete", [](TweenPtr& t) { t->complete(); })
        .method("Pause", [](TweenPtr& t) { t->pause(); })
        .method("Play", [](TweenPtr& t) { t->play(); })
        .method("TogglePause", [](TweenPtr& t) { t->togglePause(); })
        .method("PlayForward", [](TweenPtr& t) { t->playForward(); })
        .method("PlayBackwards", [](TweenPtr& t) { t->playBackwards(); })
        .method("Flip", [](TweenPtr& t) { t->flip(); })
        .method("Restart",
                [](TweenPtr& t, std::optional<bool> delay) { t->restart(delay.value_or(true)); })
        .method("Rewind",
                [](TweenPtr& t, std::optional<bool> delay) { t->rewind(delay.value_or(true)); })
        .method("Goto",
                [](TweenPtr& t, float seconds, std::optional<bool> andPlay) {
                    // Goto moves the tween without asking it to play unless the script passes
                    // true.
                    t->goTo(seconds, andPlay.value_or(false));
                })
        // coroutine.yield(tween:WaitForCompletion()): resumes once the tween has completed or
        // been killed.
        .method("WaitForCompletion",
                [](TweenPtr& t) {
                    // A weak pointer, so that a waiting coroutine does not itself keep the tween
                    // alive.
                    std::weak_ptr<lk::Tween> weak = t;
                    // An Until wait ends by its condition and not by a time, so the number stays 0
                    // and done is filled in next.
                    ScriptWait wait{ScriptWait::Kind::Until, 0, {}, {}};
                    wait.done = [weak] {
                        auto waited = weak.lock();
                        // The wait ends when the tween object is gone, has been killed or has
                        // completed. The null test must stay first because the other two
                        // dereference the pointer.
                        return !waited || !waited->isActive() || waited->isComplete();
                    };
                    return wait;
                })
        // Sequences (lk.Sequence.new()).
        .method("Append",
                [](TweenPtr& t, TweenPtr other) {
                    // sequenceOf throws if the receiver is not a sequence. The pointer is a
                    // by-value parameter, so it can be moved into the sequence without taking a
                    // further share.
                    sequenceOf(t).append(std::move(other));
                    return t;
                })
        .method("Prepend",
                [](TweenPtr& t, TweenPtr other) {
                    sequenceOf(t).prepend(std::move(other));
                    return t;
                })
        .method("Insert",
                [](TweenPtr& t, float at, TweenPtr other) {
                    sequenceOf(t).insert(at, std::move(other));
                    return t;
                })
        .method("Join",
                [](TweenPtr& t, TweenPtr other) {
                    sequenceOf(t).join(std::move(other));
                    return t;
                })
        .method("AppendInterval",
                [](TweenPtr& t, float s) {
                    sequenceOf(t).appendInterval(s);
                    return t;
                })
        .method("PrependInterval",
                [](TweenPtr& t, float s) {
                    sequenceOf(t).prependInterval(s);
                    return t;
                })
        .method("AppendCallback",
                [](TweenPtr& t, lua::LuaFunction f) {
                    sequenceOf(t).appendCallback(callbackOf(f));
                    return t;
                })
        .method("PrependCallback",
                [](TweenPtr& t, lua::LuaFunction f) {
                    sequenceOf(t).prependCallback(callbackOf(f));
                    return t;
                })
        .method("InsertCallback",
                [](TweenPtr& t, float at, lua::LuaFunction f) {
                    sequenceOf(t).insertCallback(at, callbackOf(f));
                    return t;
                })
        .getter("isActive", [](const TweenPtr& t) { return t->isActive(); })
        .getter("isPlaying", [](const TweenPtr& t) { return t->isPlaying(); })
        .getter("isComplete", [](const TweenPtr& t) { return t->isComplete(); })
        .getter("isBackwards", [](const TweenPtr& t) { return t->isBackwards(); })
        .getter("hasStarted", [](const TweenPtr& t) { return t->hasStarted(); })
        .getter("isInSequence", [](const TweenPtr& t) { return t->isInSequence(); })
        .getter("duration", [](const TweenPtr& t) { return t->duration(); })
        // Seconds of all loops; -1 for an endless tween.
        .getter("fullDuration",
                [](const TweenPtr& t) { return t->loops() < 0 ? -1.0 : t->fullDuration(); })
        .getter("loops", [](const TweenPtr& t) { return t->loops(); })
        .getter("completedLoops", [](const TweenPtr& t) { return t->completedLoops(); })
        .getter("elapsed", [](const TweenPtr& t) { return t->elapsed(); })
        .getter("position", [](const TweenPtr& t) { return t->position(); })
        .getter("delay", [](const TweenPtr& t) { return t->delay(); })
        .property(
            "timeScale", [](const TweenPtr& t) { return t->timeScale(); },
            [](TweenPtr& t, float s) { t->setTimeScale(s); })
        .getter("id", [](const TweenPtr& t) { return t->id(); })
        .getter("target", [](const TweenPtr& t) { return t->target(); })
        .getter("tweenType", [](const TweenPtr& t) { return static_cast<int>(t->type()); })
        .getter("updateType", [](const TweenPtr& t) { return static_cast<int>(t->updateType()); })
        .meta("__eq", [](const TweenPtr& a, const TweenPtr& b) { return a == b; });
    // Uses the same binder, so the shortcuts land in the lk.Tween table beside the methods above.
    tween_wrap::addTweenShortcuts(tween);
    // Takes the Lua state and not the binder, because these names are tables and classes of their
    // own.
    tween_wrap::bindTweenLibrary(L);
}

} // namespace lumenkite
