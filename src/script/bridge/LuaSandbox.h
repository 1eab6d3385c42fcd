#pragma once
// The library set of game scripts. Content scripts may arrive by content update, so they get no
// access to the process, the files or the environment: `os` keeps only time, clock, date and
// difftime; `io`, `dofile`, `loadfile` and `package.loadlib` are gone; `load` takes text only
// (a binary chunk can break the virtual machine); `debug` keeps only traceback. Tools that need
// the full libraries ask for them with ScriptLimits::fullLibraries.

#include <lua.hpp>

namespace lumenkite::lua {

// Narrows the standard libraries already opened in `L` to the game scripts' set.
void applySandbox(lua_State* L);

} // namespace lumenkite::lua
