#pragma once
// What every piece of the bridge may need of the environment a lua_State belongs to, reachable
// from any of its threads (coroutines) through the state's extra space. Callbacks hold it weakly,
// so a callback that outlives its environment does nothing instead of touching a closed state.

#include "script/bridge/LuaLimits.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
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
    bool deadlineSet = false;   // the outermost call's clock started (at the hook's first look)
    bool watchdogFired = false; // the hook looks at every instruction until the call returns
    // Bytes the state holds (LuaMemoryLimit.h), and whether reaching the limit was logged.
    std::size_t memoryUsed = 0;
    bool memoryLimitReported = false;
    // Whether an allocation past the limit fails now. Only while script code runs (a host call
    // into the scripts sets it): inside the host's own C++ code a failed allocation would be a
    // Lua error jumping over C++ frames, so there the allocation succeeds and is counted as an
    // overdraft, which the bridge raises as "not enough memory" once its C++ frames are gone.
    bool limitEnforced = false;
    std::uint64_t overdrafts = 0;
};

// The environment of `L` (any of its threads); null for a state the bridge did not make.
inline EnvCore* envOf(lua_State* L) {
    return *static_cast<EnvCore**>(lua_getextraspace(L));
}

} // namespace lumenkite::lua
