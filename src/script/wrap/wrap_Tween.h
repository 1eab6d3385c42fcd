#pragma once
// What the tween wrap files share: argument readers for eases, enumerations, ids and targets.
// Internal to src/script/wrap (wrap_Tween.cpp, wrap_TweenShortcuts.cpp, wrap_TweenLibrary.cpp).

#include "engine/tween/Tween.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptValues.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace lumenkite::tween_wrap {

// An enumeration value from its script code, checked against the number of values.
template <class E>
E enumOf(std::optional<int> code, int count, const char* luaName, E fallback) {
    if (!code) {
        return fallback;
    }
    if (*code < 0 || *code >= count) {
        throw std::invalid_argument(std::to_string(*code) + " is not one of " + luaName);
    }
    return static_cast<E>(*code);
}

lk::Ease easeOf(int code);
// Argument `i` as an ease: an lk.Ease code or an lk.EaseFunction; applies it to `tween`.
void setEaseAt(lua_State* L, int i, lk::Tween& tween, float overshoot, float period);
// Argument `i` as a custom ease (an lk.EaseFunction, or an ease code turned into one).
lk::EaseFunction easeFunctionAt(lua_State* L, int i);
// Argument `i` as a tween id: a string, or a number in its text form.
std::string idAt(lua_State* L, int i);

// Adds the shortcuts (lk.Tween.Position …) to the lk.Tween table.
void addTweenShortcuts(lua::ClassBinder<lk::TweenPtr>& tween);
// lk.Tweens, lk.Sequence, lk.TweenParams, lk.EaseFactory and the enumerations.
void bindTweenLibrary(lua_State* L);

} // namespace lumenkite::tween_wrap
