#include "script/bridge/LuaError.h"

#include "script/bridge/LuaWatchdog.h"

namespace lumenkite::lua {

namespace {

// [value, key] → value[key], metamethods included; on the stack alone, so it may raise.
int indexValue(lua_State* L) {
    lua_gettable(L, 1); // lua-error-safe: a C function without C++ objects
    return 1;
}

} // namespace

bool memoryRecovered(lua_State* L) {
    lua_gc(L, LUA_GCCOLLECT);
    const EnvCore* core = envOf(L);
    return core == nullptr || core->limits.memoryBytes == 0 ||
           core->memoryUsed <= core->limits.memoryBytes;
}

int getFieldOf(lua_State* L, int index, const char* name) {
    index = lua_absindex(L, index);
    if (lua_type(L, index) == LUA_TTABLE) {
        bool plain = lua_getmetatable(L, index) == 0;
        if (!plain) {
            lua_pop(L, 1);
        } else {
            // lua-error-safe: a table without a metatable runs no metamethod
            return lua_getfield(L, index, name);
        }
    }
    lua_pushcfunction(L, indexValue);
    lua_pushvalue(L, index);
    lua_pushstring(L, name);
    int status = LUA_OK;
    {
        ScriptCallScope call(L);
        status = lua_pcall(L, 2, 1, 0);
    }
    if (status != LUA_OK) {
        const char* message = lua_tostring(L, -1);
        std::string text = message != nullptr ? message : "(error object is not a string)";
        lua_pop(L, 1);
        throw ScriptError("field '" + std::string(name) + "': " + text);
    }
    return lua_type(L, -1);
}

} // namespace lumenkite::lua
