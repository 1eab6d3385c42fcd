#pragma once
// `--watch`: looks for changed files below the project's Assets folder every half second of
// real time while the player runs, and reloads them: texts and pictures in the resource store
// (ResourceStore::reload), then the changed scripts (ScriptReload.h).
//
// Bundles are not watched: the resources and editor back-ends read the project's files, the
// bundle back-end reads archives that `lumenkite pack` writes.

#include "engine/assets/ResourceStore.h"
#include "engine/filesystem/FileWatcher.h"
#include "engine/player/Player.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace lumenkite {

class HotReload {
public:
    HotReload(lk::Player& player, lk::ResourceStore& store);
    ~HotReload();
    HotReload(const HotReload&) = delete;
    HotReload& operator=(const HotReload&) = delete;

    // Looks now (the player's hook calls it twice a second); the changed asset paths.
    std::vector<std::string> check();

    // Called with the changed asset paths after the store and the scripts took them (the level
    // editor re-reads its palettes there).
    using Listener = std::function<void(const std::vector<std::string>& changedPaths)>;
    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }

private:
    lk::Player& player_;
    lk::ResourceStore& store_;
    lk::fs::FileWatcher watcher_;
    lk::Player::HookId hook_;
    std::chrono::steady_clock::time_point next_;
    std::vector<Listener> listeners_;
};

} // namespace lumenkite
