#include "script/bridge/LuaWatchdog.h"

#include "script/bridge/LuaError.h"

#include <atomic>
#include <chrono>
#include <fmt/format.h>
#include <string>

namespace lumenkite::lua {

namespace {

// Instructions between two looks at the clock: a few microseconds of script time, so a runaway
// call is caught promptly while the check costs nothing measurable.
constexpr int kCheckEvery = 10000;

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// "Assets/LuaScripts/MainLogic.lua:12", or "a C function" when no Lua line runs.
std::string whereRunning(lua_State* L, lua_Debug* ar) {
    if (lua_getinfo(L, "Sl", ar) == 0 || ar->currentline < 0) {
        return "a function without line information";
    }
    return std::string(ar->short_src) + ":" + std::to_string(ar->currentline);
}

// Raises the message as a Lua error once the string is gone (the hook runs inside the script).
template <class Message>
void raise(lua_State* L, Message&& message) {
    protect(L, [&]() -> int { throw std::runtime_error(message()); });
}

void watchdogHook(lua_State* L, lua_Debug* ar);

// After the first error the hook looks at every instruction of the thread (and of the main
// thread), so the next instruction outside the pcall that caught the error fails too.
void tighten(lua_State* L, EnvCore* core) {
    lua_sethook(L, &watchdogHook, LUA_MASKCOUNT, 1);
    if (core != nullptr) {
        core->watchdogFired = true;
        if (core->L != nullptr && core->L != L) {
            lua_sethook(core->L, &watchdogHook, LUA_MASKCOUNT, 1);
        }
    }
}

void watchdogHook(lua_State* L, lua_Debug* ar) {
    EnvCore* core = envOf(L);
    if (stopRequested.load(std::memory_order_relaxed)) {
        tighten(L, core);
        raise(L, [&] {
            return "script stopped at " + whereRunning(L, ar) + ": the host is shutting down";
        });
    }
    if (core == nullptr || core->callDepth == 0 || core->limits.callSeconds <= 0) {
        return;
    }
    auto now = std::chrono::steady_clock::now();
    if (!core->deadlineSet) {
        // The call's first look: its clock starts here, at most kCheckEvery instructions late.
        core->deadline = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(core->limits.callSeconds));
        core->deadlineSet = true;
        return;
    }
    if (now < core->deadline) {
        return;
    }
    tighten(L, core);
    raise(L, [&] {
        return fmt::format("script stopped at {}: the call ran longer than {:g} s (the "
                           "watchdog's limit, scripts.watchdogSeconds)",
                           whereRunning(L, ar), core->limits.callSeconds);
    });
}

} // namespace

void installWatchdog(lua_State* L) {
    lua_sethook(L, &watchdogHook, LUA_MASKCOUNT, kCheckEvery);
}

void ScriptCallScope::rearm() {
    core_->watchdogFired = false;
    installWatchdog(L_);
    if (core_->L != nullptr) {
        installWatchdog(core_->L);
    }
}

void requestScriptStop() noexcept {
    stopRequested.store(true, std::memory_order_relaxed);
}

void clearScriptStopRequest() noexcept {
    stopRequested.store(false, std::memory_order_relaxed);
}

bool scriptStopRequested() noexcept {
    return stopRequested.load(std::memory_order_relaxed);
}

} // namespace lumenkite::lua
