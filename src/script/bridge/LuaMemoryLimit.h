#pragma once
// The allocator of a Lua state that keeps it under ScriptLimits::memoryBytes: an allocation that
// would pass the limit fails, which Lua turns into its "not enough memory" error (after a full
// collection and a retry) in the script that asked. Frees and shrinks never fail. While the
// host's own C++ code runs (EnvCore::limitEnforced is false) nothing fails: the allocation is
// counted as an overdraft, raised by the bridge once no C++ frame is left to jump over.

#include "script/bridge/LuaEnvCore.h"

namespace lumenkite::lua {

// A lua_Alloc whose user data is the environment's EnvCore.
void* limitedAlloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) noexcept;

} // namespace lumenkite::lua
