#include "script/bridge/LuaMemoryLimit.h"

#include "engine/log/Log.h"

#include <cstdlib>

namespace lumenkite::lua {

void* limitedAlloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) noexcept {
    auto* core = static_cast<EnvCore*>(ud);
    std::size_t old = ptr != nullptr ? osize : 0; // for a new block osize is its kind, not a size
    if (nsize == 0) {
        std::free(ptr);
        core->memoryUsed -= old;
        return nullptr;
    }
    std::size_t limit = core->limits.memoryBytes;
    bool overLimit = nsize > old && limit != 0 && core->memoryUsed - old + nsize > limit;
    if (overLimit && !core->limitEnforced) {
        ++core->overdrafts; // host code: it gets the memory, the script its error later
    } else if (overLimit) {
        if (!core->memoryLimitReported) {
            core->memoryLimitReported = true;
            try {
                lk::log::error("Lua: the scripts reached their memory limit of {} MiB "
                               "(scripts.memoryLimitMiB); the allocation fails with \"not enough "
                               "memory\"",
                               limit >> 20);
            } catch (...) {
                // the log line is a courtesy; the failed allocation is what counts
            }
        }
        return nullptr;
    }
    void* block = std::realloc(ptr, nsize);
    if (block != nullptr) {
        core->memoryUsed = core->memoryUsed - old + nsize;
        if (core->memoryLimitReported && core->memoryUsed < limit / 2) {
            core->memoryLimitReported = false;
        }
    }
    return block;
}

} // namespace lumenkite::lua
