#pragma once
// What a Lua environment allows its scripts: how long one call from the host may run, how much
// memory the state may hold, and which standard libraries the scripts see. The host sets these
// from the project's settings ("scripts" in ProjectSettings/project.json, docs/scripting.md).

#include <cstddef>

namespace lumenkite::lua {

struct ScriptLimits {
    // Seconds one call from the host into the scripts (the entry script, a per-frame function, a
    // callback, one step of a coroutine, with everything it calls) may run before the watchdog
    // raises a Lua error where the script is; 0 turns the watchdog off.
    double callSeconds = 5;
    // Bytes the Lua state may hold; an allocation past it is a Lua "not enough memory" error.
    // 0: no limit.
    std::size_t memoryBytes = std::size_t{256} << 20;
    // The whole `io`, `os`, `debug` and `load` for tools; game scripts get the safe subset.
    bool fullLibraries = false;
};

} // namespace lumenkite::lua
