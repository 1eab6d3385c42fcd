#pragma once
// How failures cross the bridge.
//
// C++ code called from Lua reports a wrong argument or a failed operation by throwing; the
// bridge's entry points (every function a script can call) catch std::exception and raise it as
// a Lua error with the same message, which the script may catch with pcall. Lua errors are C++
// exceptions of the Lua library's own (this host links Lua's C++ build), so they unwind C++
// frames properly; the entry points let them pass.
//
// The other way, C++ calling a script function (LuaFunction), a failure in the script either is
// logged (where no caller could act on it: the frame loop's calls, listeners, completions) or
// goes on to the C++ caller as a ScriptError.

#include <lua.hpp>
#include <stdexcept>
#include <string>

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

// Runs `body` (returning the number of results it pushed) as a Lua C function body: a C++
// exception becomes a Lua error carrying its message.
template <class Body>
int protect(lua_State* L, Body&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    }
    return lua_error(L);
}

} // namespace lumenkite::lua
