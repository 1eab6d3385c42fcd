#pragma once
// How failures cross the bridge.
//
// This host links Lua's C build: a Lua error (lua_error, an argument check, a failed allocation,
// an error in a metamethod or in a function called with lua_call) is a longjmp, which leaves
// every C++ frame it passes without running its destructors, and a coroutine's yield is one too.
// So the bridge keeps two rules at every boundary:
//
// - No C++ object with a destructor is alive when something that can raise a Lua error runs.
//   Functions a script calls do their C++ work inside `protect`, which reports a failure by
//   throwing and raises the Lua error only after the body's frames are gone. Inside a body the
//   host's allocations do not fail (LuaMemoryLimit.h); what else could raise — a field of a table
//   a script gave, which may have metamethods — goes through `getFieldOf`. C functions written on
//   the stack alone (no C++ objects) may raise directly. tests/script/lua_boundary_test.cpp
//   checks that every call of a raising Lua function in the sources says why it is safe.
// - No C++ exception reaches Lua's C frames: every body's exceptions are caught in `protect`.
//
// The other way, C++ calling a script function (LuaFunction), a failure in the script either is
// logged (where no caller could act on it: the frame loop's calls, listeners, completions) or
// goes on to the C++ caller as a ScriptError.

#include "script/bridge/LuaEnvCore.h"

#include <lua.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace lumenkite::lua {

// A script passed something the called function cannot use.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(int index, const std::string& what)
        : std::invalid_argument("bad argument #" + std::to_string(index) + ": " + what) {}
};

// A script function called from C++ failed: the Lua message with its stack traceback.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a `protect` body returns to raise the value on top of the stack as the Lua error (a
// message a Lua function produced, e.g. a syntax error).
inline constexpr int kRaiseTopOfStack = -1;

// While alive, the host's C++ code runs: the memory limit does not fail allocations (they are
// counted as overdrafts instead). Restores the previous state when it ends.
class HostCodeScope {
public:
    explicit HostCodeScope(EnvCore* core) noexcept
        : core_(core), enforced_(core != nullptr && core->limitEnforced),
          overdrafts_(core != nullptr ? core->overdrafts : 0) {
        if (core_ != nullptr) {
            core_->limitEnforced = false;
        }
    }
    ~HostCodeScope() {
        if (core_ != nullptr) {
            core_->limitEnforced = enforced_;
        }
    }
    HostCodeScope(const HostCodeScope&) = delete;
    HostCodeScope& operator=(const HostCodeScope&) = delete;
    // Whether an allocation passed the limit since the scope began.
    bool overdrawn() const noexcept { return core_ != nullptr && core_->overdrafts != overdrafts_; }

private:
    EnvCore* core_;
    bool enforced_;
    std::uint64_t overdrafts_;
};

namespace detail {
// Raises the message of the failure `protect` caught; the message was pushed by then.
[[noreturn]] inline void raiseTop(lua_State* L) {
    lua_error(L); // lua-error-safe: called by protect once the body's frames are gone
    __builtin_unreachable();
}
} // namespace detail

// After the host's code took memory past the limit: whether a full collection brought the state
// back under it (what Lua itself tries before it fails an allocation).
bool memoryRecovered(lua_State* L);

// Runs `body` (returning the number of results it pushed, or kRaiseTopOfStack) as a Lua C
// function body. A C++ exception becomes a Lua error carrying its message, and so does memory
// the body took past the limit ("not enough memory"); both are raised here, after the body's
// objects were destroyed.
template <class Body>
int protect(lua_State* L, Body&& body) {
    // The body (a temporary of the caller's) outlives the error this raises.
    static_assert(std::is_trivially_destructible_v<std::remove_cvref_t<Body>>,
                  "a protect body may capture references and plain values only");
    int results = 0;
    bool overdrawn = false;
    {
        HostCodeScope host(envOf(L));
        try {
            results = body();
        } catch (const std::exception& e) {
            lua_pushstring(L, e.what());
            results = kRaiseTopOfStack;
        } catch (...) {
            lua_pushliteral(L, "an unknown C++ exception");
            results = kRaiseTopOfStack;
        }
        overdrawn = host.overdrawn();
    }
    if (overdrawn && results != kRaiseTopOfStack && !memoryRecovered(L)) {
        lua_pushliteral(L, "not enough memory");
        results = kRaiseTopOfStack;
    }
    if (results == kRaiseTopOfStack) {
        detail::raiseTop(L);
    }
    return results;
}

// Pushes t[name] for the table (or any value) at `index`, as a script would read it (its
// metamethods included). An error in a metamethod is thrown as ScriptError, so it can be used
// inside a `protect` body. Returns the type of the value pushed.
int getFieldOf(lua_State* L, int index, const char* name);

} // namespace lumenkite::lua
