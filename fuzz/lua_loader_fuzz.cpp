// The Lua loader path: the bytes of a content script, required by asset path through the host's
// module loader, are compiled and run in a game script environment (sandboxed, under a short
// watchdog and a small memory limit). Any bytes must give a Lua error or run, never crash: a
// binary chunk is refused, a runaway script stopped, a greedy one refused its memory.

#include "engine/log/Log.h"
#include "script/bridge/LuaEnv.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        lk::log::setTerminalOutput(false);
        return true;
    }();
    (void)quiet;
    lumenkite::lua::ScriptLimits limits;
    limits.callSeconds = 0.05;
    limits.memoryBytes = std::size_t{32} << 20;
    lumenkite::lua::LuaEnv env(limits);
    std::string script(reinterpret_cast<const char*>(data), size);
    env.AddLoader([&script](std::string& name) -> lk::Result<std::string> {
        if (name == "Assets/LuaScripts/Fuzz.lua") {
            return script;
        }
        return lk::makeError("no script asset '" + name + "'");
    });
    (void)env.DoString("require 'Assets/LuaScripts/Fuzz.lua'", "chunk");
    return 0;
}
