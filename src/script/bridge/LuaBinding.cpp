#include "script/bridge/LuaBinding.h"

namespace lumenkite::lua {

void pushGlobalTable(lua_State* L, const std::string& path) {
    lua_pushglobaltable(L);
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t dot = path.find('.', start);
        std::string part =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (lua_getfield(L, -1, part.c_str()) != LUA_TTABLE) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushvalue(L, -1);
            lua_setfield(L, -3, part.c_str());
        }
        lua_remove(L, -2);
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
}

namespace {

// __index of a table with static properties: a getter's value, else nil.
int indexStatic(lua_State* L) {
    lua_getmetatable(L, 1);
    lua_getfield(L, -1, "__getters");
    lua_pushvalue(L, 2);
    if (lua_rawget(L, -2) != LUA_TFUNCTION) {
        lua_pushnil(L);
        return 1;
    }
    lua_call(L, 0, 1); // lua-error-safe: no C++ object lives in this frame
    return 1;
}

// __newindex: a setter's call; a property without setter is an error; other keys are stored.
int newIndexStatic(lua_State* L) {
    lua_getmetatable(L, 1);
    lua_getfield(L, -1, "__setters");
    lua_pushvalue(L, 2);
    if (lua_rawget(L, -2) == LUA_TFUNCTION) {
        lua_pushvalue(L, 3);
        lua_call(L, 1, 0); // lua-error-safe: no C++ object lives in this frame
        return 0;
    }
    lua_getfield(L, -3, "__getters");
    lua_pushvalue(L, 2);
    if (lua_rawget(L, -2) != LUA_TNIL) {
        // lua-error-safe: no C++ object lives in this frame
        return luaL_error(L, "'%s' is read-only", luaL_tolstring(L, 2, nullptr));
    }
    lua_settop(L, 3);
    lua_rawset(L, 1);
    return 0;
}

} // namespace

void TableBinder::addAccessor(const char* kind, const char* name) {
    if (!lua_getmetatable(L_, table_)) {
        lua_createtable(L_, 0, 4);
        lua_newtable(L_);
        lua_setfield(L_, -2, "__getters");
        lua_newtable(L_);
        lua_setfield(L_, -2, "__setters");
        lua_pushcfunction(L_, &indexStatic);
        lua_setfield(L_, -2, "__index");
        lua_pushcfunction(L_, &newIndexStatic);
        lua_setfield(L_, -2, "__newindex");
        lua_pushvalue(L_, -1);
        lua_setmetatable(L_, table_);
    }
    lua_getfield(L_, -1, kind);
    lua_pushvalue(L_, -3);
    lua_setfield(L_, -2, name);
    lua_pop(L_, 3);
}

TableBinder::TableBinder(lua_State* L, std::string path) : L_(L), path_(std::move(path)) {
    pushGlobalTable(L_, path_);
    table_ = lua_gettop(L_);
}

TableBinder::~TableBinder() {
    lua_remove(L_, table_);
}

} // namespace lumenkite::lua
