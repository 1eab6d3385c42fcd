#include "script/ScriptReload.h"

#include "engine/log/Log.h"
#include "engine/present/ErrorOverlay.h"
#include "script/bridge/LuaFunction.h"

#include <algorithm>

namespace lumenkite {

namespace {

std::string fileName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isScript(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".lua") == 0;
}

// Reloads run outside any protected call, so every table read here is raw: a script may give
// _G, package or package.loaded a metatable whose __index raises (a "strict globals" module), and
// a Lua error here would end the host.

// `t[key]` of the table at `index`, raw, pushed.
void rawField(lua_State* L, int index, const char* key) {
    index = lua_absindex(L, index);
    lua_pushstring(L, key);
    lua_rawget(L, index);
}

// Pushes package.loaded and returns true; pushes nothing and returns false when a script has
// replaced package or package.loaded with something that is no table.
bool pushLoadedTable(lua_State* L) {
    lua_pushglobaltable(L);
    rawField(L, -1, "package");
    if (lua_type(L, -1) != LUA_TTABLE) {
        lua_pop(L, 2);
        return false;
    }
    rawField(L, -1, "loaded");
    if (lua_type(L, -1) != LUA_TTABLE) {
        lua_pop(L, 3);
        return false;
    }
    lua_replace(L, -3); // globals, package, loaded -> loaded, package
    lua_pop(L, 1);
    return true;
}

// A global, raw, pushed.
void pushGlobal(lua_State* L, const char* name) {
    lua_pushglobaltable(L);
    rawField(L, -1, name);
    lua_remove(L, -2);
}

// The loaded modules that one of the changed scripts is the source of.
std::vector<std::string> changedModules(lua_State* L, const std::vector<std::string>& changed) {
    std::vector<std::string> modules;
    if (!pushLoadedTable(L)) {
        return modules;
    }
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        lua_pop(L, 1); // the value
        if (lua_type(L, -1) != LUA_TSTRING) {
            continue;
        }
        std::string name = lua_tostring(L, -1);
        bool hit = std::any_of(changed.begin(), changed.end(), [&](const std::string& path) {
            return isScript(path) && (path == name || fileName(path) == fileName(name));
        });
        if (hit && isScript(name)) {
            modules.push_back(name);
        }
    }
    lua_pop(L, 1);
    std::sort(modules.begin(), modules.end());
    // The entry script requires the others: it goes last, so it finds them reloaded.
    std::stable_partition(modules.begin(), modules.end(), [](const std::string& m) {
        return m != "Assets/LuaScripts/MainLogic.lua";
    });
    return modules;
}

// package.loaded[name] = the value on top of the stack (popped).
void setLoaded(lua_State* L, const std::string& name) {
    if (!pushLoadedTable(L)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushstring(L, name.c_str());
    lua_rotate(L, -3, -1); // value, loaded, name -> loaded, name, value
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void pushLoaded(lua_State* L, const std::string& name) {
    if (!pushLoadedTable(L)) {
        lua_pushnil(L);
        return;
    }
    rawField(L, -1, name.c_str());
    lua_remove(L, -2);
}

bool requireAgain(lua_State* L, const std::string& name) {
    pushLoaded(L, name);
    int old = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushnil(L);
    setLoaded(L, name);
    pushGlobal(L, "require");
    lua_pushstring(L, name.c_str());
    bool ok = lua::protectedCall(L, 1, 0, ("Hot reload of " + name + " failed").c_str());
    if (!ok) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, old);
        setLoaded(L, name);
    }
    luaL_unref(L, LUA_REGISTRYINDEX, old);
    return ok;
}

} // namespace

ScriptReloadResult reloadScripts(LuaMgr& host, const std::vector<std::string>& changedPaths) {
    ScriptReloadResult result;
    if (!host.mLuaenv) {
        return result;
    }
    lua_State* L = host.mLuaenv->state();
    for (const std::string& name : changedModules(L, changedPaths)) {
        (requireAgain(L, name) ? result.reloaded : result.failed).push_back(name);
    }
    if (!result.reloaded.empty()) {
        host.mLuaUpdateCall = host.mLuaenv->Global("Update");
        host.mLuaFixedUpdateCall = host.mLuaenv->Global("FixedUpdate");
        host.mLuaLateUpdateCall = host.mLuaenv->Global("LateUpdate");
        host.mLuaApplicationPauseCall = host.mLuaenv->Global("OnApplicationPause");
        IModule::FrameCallsChanged();
        host.mOnGetTableRecordByKey = {};
    }
    for (const std::string& name : result.reloaded) {
        lk::log::info("Hot reload: {} reloaded", name);
    }
    pushGlobal(L, "OnReload");
    if (lua_isfunction(L, -1) && result.failed.empty()) {
        lua_createtable(L, static_cast<int>(changedPaths.size()), 0);
        for (std::size_t i = 0; i < changedPaths.size(); ++i) {
            lua_pushstring(L, changedPaths[i].c_str());
            lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
        }
        if (!lua::protectedCall(L, 1, 0, "OnReload failed")) {
            result.failed.push_back("OnReload");
        }
    } else {
        lua_pop(L, 1);
    }
    if (result.failed.empty()) {
        lk::ErrorOverlay::get().dismiss(); // the code on screen is the new one now
    }
    return result;
}

} // namespace lumenkite
