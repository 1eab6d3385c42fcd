#include "script/bridge/LuaEnv.h"

#include "engine/log/Log.h"
#include "script/bridge/LuaMemoryLimit.h"
#include "script/bridge/LuaObjects.h"
#include "script/bridge/LuaSandbox.h"
#include "script/bridge/LuaWatchdog.h"

namespace lumenkite::lua {

namespace {
constexpr const char* kEnvKey = "lumenkite.env";
}

LuaEnv::LuaEnv(const ScriptLimits& limits) : core_(std::make_shared<EnvCore>()) {
    lua_State* L = luaL_newstate();
    if (L == nullptr) {
        throw std::runtime_error("cannot create a Lua state (out of memory)");
    }
    // From here on the state allocates through the limit; what it holds so far is counted in.
    core_->limits = limits;
    core_->memoryUsed = static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT)) * 1024 +
                        static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNTB));
    lua_setallocf(L, &limitedAlloc, core_.get());
    installWatchdog(L);
    core_->L = L;
    core_->self = core_;
    *static_cast<EnvCore**>(lua_getextraspace(L)) = core_.get();
    luaL_openlibs(L);
    if (!limits.fullLibraries) {
        applySandbox(L);
    }
    lua_pushlightuserdata(L, this);
    lua_setfield(L, LUA_REGISTRYINDEX, kEnvKey);
    lua_register(L, "print", &LuaEnv::print);
    removeFileSearchers();
    // Kept at the bottom of the main thread, so calls from the host (the per-frame calls above
    // all) need not push a handler each time.
    lua_pushcfunction(L, messageHandler);
    core_->baseHandler = lua_gettop(L);
}

LuaEnv::~LuaEnv() {
    Dispose();
}

void LuaEnv::Dispose() {
    if (core_ && core_->L != nullptr) {
        core_->closing = true;
        lua_close(core_->L);
        core_->L = nullptr;
    }
    core_.reset();
}

void LuaEnv::removeFileSearchers() {
    lua_State* L = state();
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    for (auto i = static_cast<lua_Integer>(lua_rawlen(L, -1)); i >= 2; --i) {
        lua_pushnil(L);
        lua_rawseti(L, -2, i);
    }
    lua_pop(L, 1);
    // Nothing searches them any more; emptied so that no message or script is led to think so.
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "path");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "cpath");
    lua_pop(L, 1);
}

void LuaEnv::AddLoader(ModuleLoader loader) {
    lua_State* L = state();
    bool first = !loader_;
    loader_ = std::move(loader);
    if (!first) {
        return;
    }
    // package.searchers: ours after the preload searcher, the only other one.
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    lua_pushcfunction(L, &LuaEnv::searchModule);
    lua_rawseti(L, -2, static_cast<lua_Integer>(lua_rawlen(L, -2)) + 1);
    lua_pop(L, 2);
}

int LuaEnv::searchModule(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kEnvKey);
    auto* env = static_cast<LuaEnv*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return protect(L, [L, env] {
        std::string name = getArgument<std::string>(L, 1);
        lk::Result<std::string> bytes = lk::makeError("the host has no module loader");
        try {
            if (env != nullptr && env->loader_) {
                bytes = env->loader_(name);
            }
        } catch (const std::exception& e) {
            throw std::runtime_error("module '" + name + "': " + e.what());
        }
        if (!bytes) {
            lua_pushlstring(L, bytes.error().data(), bytes.error().size());
            return 1;
        }
        const std::string& text = *bytes;
        std::string chunkName = "@" + name;
        // Game scripts are text: a binary chunk is unchecked bytecode that can break the machine.
        const EnvCore* core = envOf(L);
        const char* mode = core != nullptr && core->limits.fullLibraries ? "bt" : "t";
        if (luaL_loadbufferx(L, text.data(), text.size(), chunkName.c_str(), mode) != LUA_OK) {
            return kRaiseTopOfStack; // the syntax error, naming the module
        }
        lua_pushstring(L, name.c_str());
        return 2;
    });
}

int LuaEnv::print(lua_State* L) {
    // The line is built in a Lua buffer: __tostring may fail, which jumps over this frame.
    int n = lua_gettop(L);
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) {
            luaL_addchar(&line, '\t');
        }
        luaL_tolstring(L, i, nullptr); // lua-error-safe: no C++ object lives in this frame
        luaL_addvalue(&line);
    }
    luaL_pushresult(&line);
    return protect(L, [L] {
        std::size_t size = 0;
        const char* text = lua_tolstring(L, -1, &size);
        lk::log::info("{}", std::string_view(text, size));
        return 0;
    });
}

lk::Result<void> LuaEnv::DoString(std::string_view chunk, const std::string& chunkName) {
    lua_State* L = state();
    ScriptCallScope call(L);
    lua_pushcfunction(L, messageHandler);
    int handler = lua_gettop(L);
    int status = luaL_loadbuffer(L, chunk.data(), chunk.size(), chunkName.c_str());
    if (status == LUA_OK) {
        status = lua_pcall(L, 0, 0, handler);
    }
    if (status != LUA_OK) {
        std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
        lua_settop(L, handler - 1);
        return lk::makeError(message);
    }
    lua_settop(L, handler - 1);
    return {};
}

LuaFunction LuaEnv::Global(const char* name) const {
    lua_State* L = state();
    // Raw: a script may give its globals a metatable that fails on unknown names, and nothing
    // here could catch that error.
    lua_pushglobaltable(L);
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    LuaFunction f(L, -1);
    lua_pop(L, 1);
    return f;
}

} // namespace lumenkite::lua
