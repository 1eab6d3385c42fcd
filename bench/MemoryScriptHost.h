#pragma once
// A script host for benchmarks: the Lua host running `entry` as its entry script, on a player
// with a simulated clock, its assets served from memory. frame() is one frame of a running game:
// the player's step and the host's call of the script's Update.

#include "engine/assets/TextAsset.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "events/MsgMgr.h"
#include "resources/ResMgr.h"
#include "resources/loaders/InstancingLoader.h"
#include "script/LuaMgr.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace bench {

// Serves the assets it holds, synchronously.
class MemoryLoader final : public lumenkite::InstancingLoader {
public:
    using InstancingLoader::LoadAsset;
    using InstancingLoader::LoadAssetAsyn;
    std::map<std::string, std::shared_ptr<lk::Asset>> assets;

    void Init() override {}
    bool IsInit() const override { return true; }
    void Clean() override {}
    void CheckAsyn() override {}
    void Dispose() override {}
    std::shared_ptr<lk::Asset> LoadAsset(const std::string& path, const lk::RecordDesc&) override {
        auto it = assets.find(path);
        return it == assets.end() ? nullptr : it->second;
    }
    void LoadAssetAsyn(const std::string&, const lk::RecordDesc&, lumenkite::AssetCallback) override {}
};

class MemoryScriptHost {
public:
    explicit MemoryScriptHost(const std::string& entry)
        : logs_(lk::log::Capture::Echo::Mute),
          player_(std::make_unique<lk::SimulatedClock>(1.0 / 60)) {
        using namespace lumenkite;
        MsgMgr::ResetForTesting();
        ResMgr::ResetForTesting();
        LuaMgr::ResetForTesting();
        auto loader = std::make_unique<MemoryLoader>();
        const std::string path = "Assets/LuaScripts/MainLogic.lua";
        loader->assets[path] = std::make_shared<lk::TextAsset>(path, entry);
        ResMgr::Instance()->mResLoader = std::move(loader);
        LuaMgr::Instance()->Init();
        if (logs_.count(lk::log::Level::Error) > 0) {
            throw std::runtime_error("the entry script failed: " + logs_.dump());
        }
        player_.step();
    }
    ~MemoryScriptHost() {
        using namespace lumenkite;
        LuaMgr::Instance()->Dispose();
        LuaMgr::ResetForTesting();
        MsgMgr::Instance()->Dispose();
    }
    MemoryScriptHost(const MemoryScriptHost&) = delete;
    MemoryScriptHost& operator=(const MemoryScriptHost&) = delete;

    void frame() {
        player_.step();
        lumenkite::LuaMgr::Instance()->Update();
    }

private:
    lk::log::Capture logs_;
    lk::Player player_;
};

} // namespace bench
