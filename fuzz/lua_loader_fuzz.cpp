// The Lua loader path: the bytes of a content script, required by asset path through the host's
// module loader, are compiled and run in a game script environment (sandboxed, under a short
// watchdog and a small memory limit). Any bytes must give a Lua error or run, never crash: a
// binary chunk is refused, a runaway script stopped, a greedy one refused its memory.
//
// Making an environment costs more than most inputs, so one serves a thousand inputs (each
// required afresh) before the next is made; what an input leaves in the globals is seen by the
// next few, which only widens what they exercise. Since the state keeps memory from one input to
// the next, libFuzzer's leak check would scan the heap after nearly every input:
// lua_loader_fuzz.options turns it off for this target (scripts/fuzz passes it).

#include "engine/log/Log.h"
#include "script/bridge/LuaEnv.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

std::string script; // the bytes the module loader hands out

std::unique_ptr<lumenkite::lua::LuaEnv> makeEnv() {
    lumenkite::lua::ScriptLimits limits;
    // Tight, so that looping and hoarding inputs cost the fuzzer little time.
    limits.callSeconds = 0.005;
    limits.memoryBytes = std::size_t{8} << 20;
    auto env = std::make_unique<lumenkite::lua::LuaEnv>(limits);
    env->AddLoader([](std::string& name) -> lk::Result<std::string> {
        if (name == "Assets/LuaScripts/Fuzz.lua") {
            return script;
        }
        return lk::makeError("no script asset '" + name + "'");
    });
    return env;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        lk::log::setTerminalOutput(false);
        return true;
    }();
    (void)quiet;
    static std::unique_ptr<lumenkite::lua::LuaEnv> env;
    static int uses = 0;
    if (!env || ++uses % 1000 == 0) {
        env.reset();
        env = makeEnv();
    }
    script.assign(reinterpret_cast<const char*>(data), size);
    (void)env->DoString("package.loaded['Assets/LuaScripts/Fuzz.lua'] = nil "
                        "require 'Assets/LuaScripts/Fuzz.lua'",
                        "chunk");
    return 0;
}
