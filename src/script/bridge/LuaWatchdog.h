#pragma once
// The watchdog of a Lua environment. A count hook, inherited by every coroutine of the state,
// looks at the clock every few thousand instructions: a call from the host that has run past its
// limit, or any script once the host was asked to stop (SIGINT, SIGTERM), gets a Lua error naming
// the script line it was on. The error repeats at every later check until the host's call has
// returned, so a script cannot swallow it with pcall and carry on.
//
// Host entry points into the scripts (protected calls, the entry chunk, coroutine steps) open a
// ScriptCallScope; the outermost call's clock starts at the hook's first look (a few
// microseconds of script time in), nested ones (a callback a script's own call triggered) run on
// the same budget. Inside the scope the memory limit fails allocations (LuaMemoryLimit.h).

#include "script/bridge/LuaEnvCore.h"

namespace lumenkite::lua {

// Installs the hook on the main thread of `L` (before any coroutine exists, so all inherit it).
void installWatchdog(lua_State* L);

// Inline: every per-frame call and coroutine step opens one.
class ScriptCallScope {
public:
    explicit ScriptCallScope(lua_State* L) : L_(L), core_(envOf(L)) {
        if (core_ == nullptr) {
            return;
        }
        enforced_ = core_->limitEnforced;
        core_->limitEnforced = true;
        if (core_->callDepth++ == 0) {
            core_->deadlineSet = false; // no clock read here: the hook starts the clock
        }
    }
    ~ScriptCallScope() {
        if (core_ == nullptr) {
            return;
        }
        core_->limitEnforced = enforced_;
        if (--core_->callDepth == 0 && core_->watchdogFired && !core_->closing) {
            rearm();
        }
    }
    ScriptCallScope(const ScriptCallScope&) = delete;
    ScriptCallScope& operator=(const ScriptCallScope&) = delete;

private:
    // Back to the usual hook after the watchdog fired (it looked at every instruction).
    void rearm();

    lua_State* L_;
    EnvCore* core_;
    bool enforced_ = false; // the memory limit's state before the call
};

// Asks every running and future script call to stop. Safe to call from a signal handler.
void requestScriptStop() noexcept;
// Lets scripts run again (a host that goes on after a stop, tests).
void clearScriptStopRequest() noexcept;
bool scriptStopRequested() noexcept;

} // namespace lumenkite::lua
