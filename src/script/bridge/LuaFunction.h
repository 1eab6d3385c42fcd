#pragma once
// Lua functions held by C++: a reference that keeps the function alive, calls it protected and
// does nothing once its environment is gone.
//
// What a failure in the script does is the caller's choice (Failure): where nobody could act on
// it (the frame loop's per-frame calls, UI listeners, tween completions, coroutines) it is logged
// with its traceback and the call gives false; where a caller waits for the answer (an event
// publisher, a table look-up) it is thrown to that caller as a ScriptError.
//
// Two LuaFunction objects made from the same script function are equal, so a subscription made
// with one can be removed with the other.

#include "script/bridge/LuaEnvCore.h"
#include "script/bridge/LuaStack.h"
#include "script/bridge/LuaWatchdog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace lumenkite::lua {

// What a call does when the script fails.
enum class Failure {
    Log,   // log "Lua callback failed: <message and traceback>" and give false
    Throw, // throw ScriptError carrying the message and traceback
};

// The message handler of protected calls: the error text with the stack traceback appended
// (unless it carries one already).
int messageHandler(lua_State* L);
// Calls the function below `nargs` arguments on the top of `L`'s stack, protected; leaves
// `nresults` results on success. On failure logs "<what>: <message and traceback>" and leaves
// nothing. True on success.
bool protectedCall(lua_State* L, int nargs, int nresults, const char* what);
// The same for a call laid out as [message handler, function, arguments…] (LuaFunction's
// prepare pushes the first two), which spares moving the handler below the function; the
// handler is gone afterwards. Or with a handler that stays where it is (EnvCore::baseHandler).
// `handler` is the handler's absolute index, or 0 when it lies just below the function. Gives
// the failure's message (with traceback), leaving nothing on the stack, or none on success.
// Inline, as the per-frame calls come through here; a failure is taken apart out of line.
inline std::optional<std::string> preparedCall(lua_State* L, int nargs, int nresults, int handler);
// The failure of a preparedCall: its message, taken off the stack with a pushed handler.
std::optional<std::string> preparedCallFailure(lua_State* L, int handler);

class LuaFunction {
public:
    LuaFunction() = default;
    // The function at `index` of `L` (nil gives an empty LuaFunction).
    LuaFunction(lua_State* L, int index);

    explicit operator bool() const { return static_cast<bool>(ref_); }
    // The script function's identity (stable while it is referenced).
    const void* identity() const { return ref_ ? ref_->identity : nullptr; }
    const void* environment() const { return ref_ ? ref_->env : nullptr; }
    bool operator==(const LuaFunction& other) const {
        return identity() == other.identity() && environment() == other.environment();
    }

    // Calls the function with `args`; R is void or a type LuaValue can read. A failure (an error
    // in the script, a result that cannot be read) is logged or thrown as `F` says; a logged one
    // gives false and leaves `out` unchanged. A closed environment calls nothing and gives false.
    template <Failure F = Failure::Log, class... A>
    bool call(A&&... args) const {
        int handler = 0;
        lua_State* L = prepare(handler);
        if (L == nullptr) {
            return false;
        }
        (pushValue(L, std::forward<A>(args)), ...);
        return succeeded<F>(preparedCall(L, static_cast<int>(sizeof...(A)), 0, handler));
    }
    // Calls the function with the arguments `pushArgs(L)` pushes (it returns their number).
    template <Failure F = Failure::Log, class P>
    bool callWith(P&& pushArgs) const {
        int handler = 0;
        lua_State* L = prepare(handler);
        if (L == nullptr) {
            return false;
        }
        int nargs = pushArgs(L);
        return succeeded<F>(preparedCall(L, nargs, 0, handler));
    }
    template <Failure F = Failure::Log, class R, class... A>
    bool callFor(R& out, A&&... args) const {
        int handler = 0;
        lua_State* L = prepare(handler);
        if (L == nullptr) {
            return false;
        }
        (pushValue(L, std::forward<A>(args)), ...);
        if (!succeeded<F>(preparedCall(L, static_cast<int>(sizeof...(A)), 1, handler))) {
            return false;
        }
        std::optional<std::string> unusable;
        try {
            out = LuaValue<R>::get(L, -1);
        } catch (const std::exception& e) {
            unusable = std::string("its result is unusable: ") + e.what();
        }
        lua_pop(L, 1);
        return succeeded<F>(std::move(unusable));
    }

    // Pushes the function onto `L` (nil when empty or closed).
    void push(lua_State* L) const;

private:
    friend class LuaRef;
    // A reference to any value at `index` (for LuaRef).
    static LuaFunction anyValue(lua_State* L, int index);

    struct Ref {
        // Shared, so the core outlives its environment: a closed one reads `closing`.
        std::shared_ptr<EnvCore> core;
        int ref = LUA_NOREF;
        const void* identity = nullptr;
        const void* env = nullptr;
        ~Ref();
    };

    // Pushes the function onto the main thread (after a message handler unless the permanent
    // one can serve: `handler` is then its index) and returns the thread; null when the
    // environment is gone. Inline, like preparedCall: the per-frame calls come through here.
    lua_State* prepare(int& handler) const {
        // No reference counting, two flags to test.
        if (!ref_ || ref_->core->closing) {
            return nullptr;
        }
        const EnvCore& core = *ref_->core;
        lua_State* L = core.L;
        // With no function running on the main thread, its stack is the host's own and the
        // permanent handler sits at its slot; inside a function that slot is someone's
        // argument.
        lua_Debug running;
        if (core.baseHandler != 0 && lua_getstack(L, 0, &running) == 0) {
            handler = core.baseHandler;
        } else {
            handler = 0;
            lua_pushcfunction(L, messageHandler);
        }
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref_->ref);
        return L;
    }
    // True without a failure; otherwise logs it (false) or throws it, as `F` says.
    template <Failure F>
    static bool succeeded(std::optional<std::string>&& failure) {
        if (!failure) {
            return true;
        }
        if constexpr (F == Failure::Throw) {
            throw ScriptError(std::move(*failure));
        } else {
            reportFailure(*failure);
            return false;
        }
    }
    static void reportFailure(const std::string& message);

    std::shared_ptr<Ref> ref_;
};

inline std::optional<std::string> preparedCall(lua_State* L, int nargs, int nresults, int handler) {
    int status = LUA_OK;
    {
        ScriptCallScope call(L);
        // A pushed handler as a relative index (below the function and its arguments).
        status = lua_pcall(L, nargs, nresults, handler != 0 ? handler : -(nargs + 2));
    }
    if (status != LUA_OK) [[unlikely]] {
        return preparedCallFailure(L, handler);
    }
    if (handler == 0) {
        if (nresults == 0) {
            lua_pop(L, 1); // the handler is on top: a pop, not a rotation
        } else {
            lua_remove(L, -(nresults + 1));
        }
    }
    return std::nullopt;
}

// Any Lua value held by C++ (a table, a function, a coroutine …), kept alive by the reference.
class LuaRef {
public:
    LuaRef() = default;
    LuaRef(lua_State* L, int index);
    // Pushes the value onto `L` (nil when empty or its environment is gone).
    void push(lua_State* L) const;

private:
    std::shared_ptr<LuaFunction> holder_; // a LuaFunction's reference works for any value
    friend class LuaFunction;
};

template <>
struct LuaValue<LuaFunction> {
    static void push(lua_State* L, const LuaFunction& f) { f.push(L); }
    static LuaFunction get(lua_State* L, int i) {
        if (!lua_isnoneornil(L, i) && !lua_isfunction(L, i)) {
            throw ArgumentError(i, "function expected, got " + typeNameAt(L, i));
        }
        return LuaFunction(L, i);
    }
};

// Script functions as std::function callbacks (empty for nil); the result of a non-void
// callback is its default value when the call fails.
template <class R, class... A>
struct LuaValue<std::function<R(A...)>> {
    static std::function<R(A...)> get(lua_State* L, int i) {
        LuaFunction f = LuaValue<LuaFunction>::get(L, i);
        if (!f) {
            return {};
        }
        if constexpr (std::is_void_v<R>) {
            return [f](A... args) { f.call(args...); };
        } else {
            return [f](A... args) {
                R out{};
                f.callFor(out, args...);
                return out;
            };
        }
    }
};

} // namespace lumenkite::lua
