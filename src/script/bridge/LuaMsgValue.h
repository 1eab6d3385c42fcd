#pragma once
// Event-bus values in Lua: MsgValue, the argument array MsgParams (a sequence table, read and
// written as any std::vector) and
// MsgCallback (a script function; the same function gives equal callbacks every time, so
// unsubscribing with it removes what subscribing added; an error in it is thrown to the
// publisher as a ScriptError, which ends the publication).
//
// Lua numbers with an integral representation become integers, other numbers doubles; engine
// objects and assets keep their identity; any other value (a table, a function) is carried as a
// LuaRef and comes back to scripts as the same value.

#include "events/MsgCallback.h"
#include "events/MsgValue.h"
#include "script/bridge/LuaFunction.h"
#include "script/bridge/LuaObjects.h"

namespace lumenkite::lua {

template <>
struct LuaValue<MsgValue> {
    static void push(lua_State* L, const MsgValue& v);
    static MsgValue get(lua_State* L, int i);
};

template <>
struct LuaValue<MsgCallback> {
    // Empty for nil.
    static MsgCallback get(lua_State* L, int i);
};

// Pushes an argument array the way handlers receive it: nil for "no array".
void pushParams(lua_State* L, const MsgParams* params);

} // namespace lumenkite::lua
