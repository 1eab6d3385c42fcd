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

TableBinder::TableBinder(lua_State* L, std::string path) : L_(L), path_(std::move(path)) {
    pushGlobalTable(L_, path_);
    table_ = lua_gettop(L_);
}

TableBinder::~TableBinder() {
    lua_remove(L_, table_);
}

} // namespace lumenkite::lua
