/*
 * Moves values across the Lua stack by picking a LuaValue specialisation at compile time.
 * getArgument and pushValue strip references and const from the C++ type and hand over to it;
 * optionals, vectors, maps and enumerations then delegate to the specialisation of their element
 * or underlying type, so they nest. A get that succeeds leaves the stack as high as it found it,
 * and a push adds one value. Mismatches leave as C++ exceptions, so a caller must catch them
 * before control returns to Lua.
 */
#pragma once
// Converting values between the Lua stack and C++: LuaValue<T>::push(L, value) pushes one value,
// LuaValue<T>::get(L, index) reads one (throwing ArgumentError for a value of another kind).
//
// Built in: booleans (any Lua value reads as a boolean, nil and false being false), integers
// (a float with an integral value is accepted), floating-point numbers, strings, enumerations
// (as their numbers), std::optional<T> (nil is none), std::vector<T> (a sequence table) and
// std::map<std::string, T>. Objects, value types and callbacks are added by LuaObjects.h and
// LuaFunction.h with their own specialisations.

#include "script/bridge/LuaError.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lumenkite::lua {

// Declared without a body, so a type with no specialisation fails to compile. Enable is the slot
// where the specialisations below put their enable_if conditions.
template <class T, class Enable = void>
struct LuaValue;

// The type name of the value at `index`, for messages.
inline std::string typeNameAt(lua_State* L, int index) {
    return luaL_typename(L, index);
}

template <>
struct LuaValue<bool> {
    static void push(lua_State* L, bool v) { lua_pushboolean(L, v ? 1 : 0); }
    static bool get(lua_State* L, int i) { return lua_toboolean(L, i) != 0; }
};

// Character types are integral too, so a char 'a' is pushed as the number 97, not as a string.
template <class I>
struct LuaValue<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void push(lua_State* L, I v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
    static I get(lua_State* L, int i) {
        int isInteger = 0;
        // Lua's own conversion also accepts a string that spells an integer: "10" reads as 10. The
        // flag is needed because the result is 0 on failure as well.
        lua_Integer n = lua_tointegerx(L, i, &isInteger);
        if (!isInteger) {
            throw ArgumentError(i, "integer expected, got " + (lua_isnumber(L, i)
                                                                   ? std::string("a fraction")
                                                                   : typeNameAt(L, i)));
        }
        using Wide = std::make_unsigned_t<lua_Integer>;
        // A negative number never fits an unsigned I. For a signed one the limit is its minimum:
        // -129 is below the -128 of an 8-bit integer.
        bool below = n < 0 && (std::is_unsigned_v<I> ||
                               n < static_cast<lua_Integer>(std::numeric_limits<I>::min()));
        bool above =
            n > 0 && static_cast<Wide>(n) > static_cast<Wide>(std::numeric_limits<I>::max());
        if (below || above) {
            throw ArgumentError(i, "integer out of range");
        }
        return static_cast<I>(n);
    }
};

template <class F>
struct LuaValue<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void push(lua_State* L, F v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
    static F get(lua_State* L, int i) {
        int isNumber = 0;
        lua_Number n = lua_tonumberx(L, i, &isNumber);
        if (!isNumber) {
            throw ArgumentError(i, "number expected, got " + typeNameAt(L, i));
        }
        return static_cast<F>(n);
    }
};

template <>
struct LuaValue<std::string> {
    static void push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
    static std::string get(lua_State* L, int i) {
        // Checked first because lua_tolstring returns null for other types, and a std::string must
        // not be built from null.
        if (lua_type(L, i) != LUA_TSTRING && lua_type(L, i) != LUA_TNUMBER) {
            throw ArgumentError(i, "string expected, got " + typeNameAt(L, i));
        }
        std::size_t size = 0;
        // A number is turned into a string in its stack slot, so the slot's type changes. The size
        // keeps embedded zero bytes.
        const char* text = lua_tolstring(L, i, &size);
        return std::string(text, size);
    }
};

// Push only: there is no get, so reading an argument as a view does not compile. The same holds
// for const char* below.
template <>
struct LuaValue<std::string_view> {
    static void push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
};

template <>
struct LuaValue<const char*> {
    static void push(lua_State* L, const char* v) { lua_pushstring(L, v); }
};

template <class E>
struct LuaValue<E, std::enable_if_t<std::is_enum_v<E>>> {
    using Underlying = std::underlying_type_t<E>;
    static void push(lua_State* L, E v) {
        LuaValue<Underlying>::push(L, static_cast<Underlying>(v));
    }
    // The range check is that of the underlying type; a number need not match a declared
    // enumerator.
    static E get(lua_State* L, int i) { return static_cast<E>(LuaValue<Underlying>::get(L, i)); }
};

template <class T>
struct LuaValue<std::optional<T>> {
    static void push(lua_State* L, const std::optional<T>& v) {
        if (v) {
            LuaValue<T>::push(L, *v);
        } else {
            lua_pushnil(L);
        }
    }
    static std::optional<T> get(lua_State* L, int i) {
        // A missing argument counts as none too, but a present value of the wrong kind still
        // throws.
        if (lua_isnoneornil(L, i)) {
            return std::nullopt;
        }
        return LuaValue<T>::get(L, i);
    }
};

template <class T>
struct LuaValue<std::vector<T>> {
    static void push(lua_State* L, const std::vector<T>& v) {
        lua_createtable(L, static_cast<int>(v.size()), 0);
        for (std::size_t k = 0; k < v.size(); ++k) {
            LuaValue<T>::push(L, v[k]);
            // Lua sequences start at 1, so v[0] lands in t[1]. The raw set pops the element and
            // leaves the table on top again.
            lua_rawseti(L, -2, static_cast<lua_Integer>(k + 1));
        }
    }
    static std::vector<T> get(lua_State* L, int i) {
        if (!lua_istable(L, i)) {
            throw ArgumentError(i, "table expected, got " + typeNameAt(L, i));
        }
        // Made absolute because the elements pushed below shift relative indices: -1 would name
        // the element instead of the table.
        int table = lua_absindex(L, i);
        std::vector<T> out;
        lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, table));
        out.reserve(static_cast<std::size_t>(n));
        for (lua_Integer k = 1; k <= n; ++k) {
            lua_rawgeti(L, table, k);
            out.push_back(LuaValue<T>::get(L, -1));
            lua_pop(L, 1);
        }
        return out;
    }
};

template <class T>
struct LuaValue<std::map<std::string, T>> {
    static void push(lua_State* L, const std::map<std::string, T>& v) {
        lua_createtable(L, 0, static_cast<int>(v.size()));
        for (const auto& [key, value] : v) {
            LuaValue<std::string>::push(L, key);
            LuaValue<T>::push(L, value);
            // Key and value lie above the table, hence -3; both are popped.
            lua_rawset(L, -3);
        }
    }
    static std::map<std::string, T> get(lua_State* L, int i) {
        if (!lua_istable(L, i)) {
            throw ArgumentError(i, "table expected, got " + typeNameAt(L, i));
        }
        int table = lua_absindex(L, i);
        std::map<std::string, T> out;
        lua_pushnil(L);
        while (lua_next(L, table) != 0) {
            // Entries with other keys are skipped, so {5, a = 2} gives only a. The type test also
            // keeps lua_tostring from converting a number key in place, which would confuse
            // lua_next.
            if (lua_type(L, -2) == LUA_TSTRING) {
                out.emplace(lua_tostring(L, -2), LuaValue<T>::get(L, -1));
            }
            // Pops the value only: lua_next takes the key left on top to find the next entry, and
            // pushes nothing once the table is exhausted.
            lua_pop(L, 1);
        }
        return out;
    }
};

// Reads argument `i` as T, with decayed references (const std::string& reads a std::string).
template <class T>
decltype(auto) getArgument(lua_State* L, int i) {
    return LuaValue<std::remove_cvref_t<T>>::get(L, i);
}

template <class T>
void pushValue(lua_State* L, T&& value) {
    LuaValue<std::remove_cvref_t<T>>::push(L, std::forward<T>(value));
}

} // namespace lumenkite::lua
