/*
 * Keeps Lua values reachable for C++ through the registry, and runs script calls under a handler
 * that adds a traceback. A value goes from a stack slot through anyValue into a Ref, comes back
 * through push, and gives up its registry slot when the Ref dies. A failed call ends as a report
 * to ScriptErrors or as text for the caller.
 */
#include "script/bridge/LuaFunction.h"

#include "script/bridge/LuaWatchdog.h"
#include "script/bridge/ScriptErrors.h"

#include <cstring>

namespace lumenkite::lua {

int messageHandler(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (message == nullptr) {
        // lua-error-safe: no C++ object lives in this frame
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
            return 1;
        }
        message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    // An error a callback threw back into its calling script carries the traceback of the
    // callback's call already, which walked this stack too: one is enough.
    if (std::strstr(message, "\nstack traceback:") != nullptr) {
        lua_pushstring(L, message);
        return 1;
    }
    // Level 1 leaves this handler itself out of the traceback.
    luaL_traceback(L, L, message, 1);
    return 1;
}

bool protectedCall(lua_State* L, int nargs, int nresults, const char* what) {
    int functionIndex = lua_gettop(L) - nargs;
    lua_pushcfunction(L, messageHandler);
    // The handler goes beneath the function: with the top at 5 and two arguments, it takes slot 3
    // and the function moves to 4.
    lua_insert(L, functionIndex);
    ScriptCallScope call(L);
    int status = lua_pcall(L, nargs, nresults, functionIndex);
    if (status != LUA_OK) {
        const char* message = lua_tostring(L, -1);
        ScriptErrors::get().report(what, message ? message : "(no message)");
        lua_pop(L, 1);
        lua_remove(L, functionIndex);
        return false;
    }
    lua_remove(L, functionIndex);
    return true;
}

std::optional<std::string> preparedCallFailure(lua_State* L, int handler) {
    const char* message = lua_tostring(L, -1);
    std::optional<std::string> failure(message ? message : "(no message)");
    // A nonzero handler is a lasting slot and must stay; with 0, the handler lies just under the
    // message.
    lua_pop(L, handler != 0 ? 1 : 2); // the message (and a pushed handler)
    return failure;
}

LuaFunction::LuaFunction(lua_State* L, int index) {
    // A callable table is no function here, so it leaves the object empty.
    if (!lua_isfunction(L, index)) {
        return;
    }
    *this = anyValue(L, index);
}

LuaFunction LuaFunction::anyValue(lua_State* L, int index) {
    LuaFunction out;
    EnvCore* core = envOf(L);
    if (core == nullptr || lua_isnoneornil(L, index)) {
        return out;
    }
    auto ref = std::make_shared<Ref>();
    ref->core = core->self.lock();
    ref->identity = lua_topointer(L, index);
    ref->env = core;
    lua_pushvalue(L, index);
    // Pops the copy, so the caller's stack is unchanged.
    ref->ref = luaL_ref(L, LUA_REGISTRYINDEX);
    out.ref_ = std::move(ref);
    return out;
}

LuaRef::LuaRef(lua_State* L, int index)
    : holder_(std::make_shared<LuaFunction>(LuaFunction::anyValue(L, index))) {}

void LuaRef::push(lua_State* L) const {
    if (holder_) {
        holder_->push(L);
    } else {
        lua_pushnil(L);
    }
}

LuaFunction::Ref::~Ref() {
    // During lua_close a finalizer may drop the last Ref; the registry must not be touched then.
    if (core && !core->closing && core->L != nullptr) {
        luaL_unref(core->L, LUA_REGISTRYINDEX, ref);
    }
}

void LuaFunction::push(lua_State* L) const {
    if (!ref_) {
        lua_pushnil(L);
        return;
    }
    const std::shared_ptr<EnvCore>& alive = ref_->core;
    // A registry slot number means something only in its own state; coroutines share their state's
    // core and pass.
    if (!alive || alive->closing || envOf(L) != alive.get()) {
        lua_pushnil(L);
        return;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref_->ref);
}

void LuaFunction::reportFailure(const std::string& message) {
    ScriptErrors::get().report("Lua callback failed", message);
}

} // namespace lumenkite::lua
