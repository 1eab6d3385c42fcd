#include "script/bridge/LuaSandbox.h"

#include <initializer_list>

namespace lumenkite::lua {

namespace {

// Replaces library `name` (the global and package.loaded's entry) by a table of the listed
// functions of the original.
void keepOnly(lua_State* L, const char* name, std::initializer_list<const char*> kept) {
    lua_getglobal(L, name);
    lua_createtable(L, 0, static_cast<int>(kept.size()));
    for (const char* function : kept) {
        lua_getfield(L, -2, function);
        lua_setfield(L, -2, function);
    }
    lua_pushvalue(L, -1);
    lua_setglobal(L, name);
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    lua_insert(L, -2);
    lua_setfield(L, -2, name);
    lua_pop(L, 2); // package.loaded and the original library
}

void removeLibrary(lua_State* L, const char* name) {
    lua_pushnil(L);
    lua_setglobal(L, name);
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    lua_pushnil(L);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

// load(chunk [, chunkname [, mode [, env]]]) with the mode fixed to text; the original `load` is
// its upvalue. An env given as nil stays given (it sets the chunk's environment to nil).
int loadText(lua_State* L) {
    bool hasEnv = lua_gettop(L) >= 4;
    lua_settop(L, 4);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_pushliteral(L, "t");
    if (hasEnv) {
        lua_pushvalue(L, 4);
    }
    lua_call(L, hasEnv ? 4 : 3, LUA_MULTRET); // lua-error-safe: no C++ object in this frame
    return lua_gettop(L) - 4;
}

} // namespace

void applySandbox(lua_State* L) {
    keepOnly(L, LUA_OSLIBNAME, {"time", "clock", "date", "difftime"});
    keepOnly(L, LUA_DBLIBNAME, {"traceback"});
    removeLibrary(L, LUA_IOLIBNAME);
    for (const char* global : {"dofile", "loadfile"}) {
        lua_pushnil(L);
        lua_setglobal(L, global);
    }
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_pop(L, 1);
    lua_getglobal(L, "load");
    lua_pushcclosure(L, &loadText, 1);
    lua_setglobal(L, "load");
}

} // namespace lumenkite::lua
