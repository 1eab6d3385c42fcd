#pragma once
// The allocator of a Lua state that keeps it under ScriptLimits::memoryBytes: an allocation that
// would pass the limit fails, which Lua turns into its "not enough memory" error (after a full
// collection and a retry) in the script that asked. Frees and shrinks never fail.

#include "script/bridge/LuaEnvCore.h"

namespace lumenkite::lua {

// A lua_Alloc whose user data is the environment's EnvCore.
void* limitedAlloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) noexcept;

} // namespace lumenkite::lua
