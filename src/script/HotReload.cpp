/*
 * Polls the project's Assets folder from a frame hook and passes changed paths on. check reloads
 * the resource store first, then the scripts, and calls the listeners last, so they run after both
 * reloads.
 */
#include "script/HotReload.h"

#include "engine/log/Log.h"
#include "script/LuaMgr.h"
#include "script/ScriptReload.h"

namespace lumenkite {

namespace {
constexpr std::chrono::milliseconds kInterval{500};
}

HotReload::HotReload(lk::Player& player, lk::ResourceStore& store)
    : player_(player), store_(store), watcher_(store.projectFolder() / "Assets"),
      next_(std::chrono::steady_clock::now() + kInterval) {
    // After the frame's destructions, before it is drawn: a reloaded picture shows this frame.
    hook_ = player_.addHook(lk::FramePhase::Render, [this] {
        auto now = std::chrono::steady_clock::now();
        if (now >= next_) {
            // Counted from now, not from the missed deadline: with a deadline at 1000 ms and a
            // frame at 1700, one check runs and the next is due at 2200.
            next_ = now + kInterval;
            check();
        }
    });
    lk::log::info("Watching {} for changes", (store.projectFolder() / "Assets").string());
}

HotReload::~HotReload() {
    // The hook captures this, so it must not outlive the object.
    player_.removeHook(hook_);
}

std::vector<std::string> HotReload::check() {
    std::vector<std::string> changed = watcher_.changes();
    if (changed.empty()) {
        return changed;
    }
    std::string list;
    for (const std::string& path : changed) {
        list += (list.empty() ? "" : ", ") + path;
    }
    lk::log::info("Hot reload: changed {}", list);
    store_.reload(changed);
    LuaMgr* host = LuaMgr::Instance();
    // Scripts are skipped unless the Lua host exists and is initialised; the store and the
    // listeners still get the changes.
    if (host != nullptr && host->IsInited()) {
        reloadScripts(*host, changed);
    }
    for (const Listener& listener : listeners_) {
        listener(changed);
    }
    return changed;
}

} // namespace lumenkite
