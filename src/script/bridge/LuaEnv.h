#pragma once
// One Lua environment: a Lua 5.4 state with the standard libraries, `print` writing
// information lines to the engine log, and an optional module loader of the host's own. The
// state runs under its ScriptLimits: a watchdog on every call from the host (LuaWatchdog.h) and
// a memory limit (LuaMemoryLimit.h).
//
// `require` finds modules only in package.preload and through that loader: Lua's own searchers
// of script files and C libraries on package.path and package.cpath are removed, so no script
// is ever read from outside what the host's loader serves.
//
// Everything that runs script code runs it protected: an error gives a failed Result carrying
// the Lua message and traceback, never an exception out of these calls.

#include "engine/text/Result.h"
#include "script/bridge/LuaEnvCore.h"
#include "script/bridge/LuaFunction.h"
#include "script/bridge/LuaLimits.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lumenkite::lua {

class LuaEnv {
public:
    // Gives a required module's bytes, or the reason this loader does not have it (shown in
    // require's "module '…' not found" message). The name may be changed (it becomes the name
    // the chunk is loaded under). A thrown exception is a failure of the require.
    using ModuleLoader = std::function<lk::Result<std::string>(std::string& name)>;

    explicit LuaEnv(const ScriptLimits& limits = {});
    ~LuaEnv();
    LuaEnv(const LuaEnv&) = delete;
    LuaEnv& operator=(const LuaEnv&) = delete;

    lua_State* state() const { return core_->L; }

    // Tried by `require` right after the preloaded modules; a second call replaces the first.
    void AddLoader(ModuleLoader loader);

    // Runs `chunk` under `chunkName`; the error message (with traceback) on failure.
    lk::Result<void> DoString(std::string_view chunk, const std::string& chunkName);

    // The global `name` as a callable; empty when it is not a function.
    LuaFunction Global(const char* name) const;

    // Closes the state; every callback made from it does nothing from now on.
    void Dispose();

private:
    static int searchModule(lua_State* L);
    // Leaves package.searchers with the preload searcher only.
    void removeFileSearchers();
    static int print(lua_State* L);

    std::shared_ptr<EnvCore> core_;
    ModuleLoader loader_;
};

} // namespace lumenkite::lua
