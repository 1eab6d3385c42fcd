#pragma once
// What every piece of the bridge may need of the environment a lua_State belongs to, reachable
// from any of its threads (coroutines) through the state's extra space. Callbacks hold it weakly,
// so a callback that outlives its environment does nothing instead of touching a closed state.

#include "script/bridge/LuaLimits.h"

#include <chrono>
#include <cstddef>
#include <lua.hpp>
#include <memory>

namespace lumenkite::lua {

struct EnvCore {
    lua_State* L = nullptr; // the main thread
    bool closing = false;
    // The stack slot of the main thread that holds the message handler of protected calls for
    // good (0: none); usable while no function runs on the main thread.
    int baseHandler = 0;
    // Owned by the environment; handed out weakly.
    std::weak_ptr<EnvCore> self;

    ScriptLimits limits;
    // Host calls into the scripts in progress (LuaWatchdog.h) and when the outermost must end.
    int callDepth = 0;
    std::chrono::steady_clock::time_point deadline;
    bool watchdogFired = false; // the hook looks at every instruction until the call returns
    // Bytes the state holds (LuaMemoryLimit.h), and whether reaching the limit was logged.
    std::size_t memoryUsed = 0;
    bool memoryLimitReported = false;
};

// The environment of `L` (any of its threads); null for a state the bridge did not make.
inline EnvCore* envOf(lua_State* L) {
    return *static_cast<EnvCore**>(lua_getextraspace(L));
}

} // namespace lumenkite::lua
