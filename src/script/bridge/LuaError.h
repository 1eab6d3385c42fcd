#pragma once
// How failures cross the bridge.
//
// C++ code called from Lua reports a wrong argument or a failed operation by throwing; the
// bridge's entry points (every function a script can call) catch std::exception and raise it as
// a Lua error with the same message, which the script may catch with pcall. Lua errors are C++
// exceptions of the Lua library's own (this host links Lua's C++ build), so they unwind C++
// frames properly; the entry points let them pass.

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
