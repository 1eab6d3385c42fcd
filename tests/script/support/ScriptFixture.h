#pragma once
// A player on the simulated clock, the event bus, and a resource manager whose back-end serves
// scripts (text assets) from memory, for tests of the script host.

#include "engine/assets/TextAsset.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "events/MsgMgr.h"
#include "resources/ResMgr.h"
#include "resources/loaders/InstancingLoader.h"
#include "script/LuaMgr.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumenkite::test {

// Serves the assets put into `assets`; records every path asked for.
class MemoryBackEnd final : public InstancingLoader {
public:
    using InstancingLoader::LoadAsset;
    using InstancingLoader::LoadAssetAsyn;
    std::map<std::string, std::shared_ptr<lk::Asset>> assets;
    std::vector<std::string> asked;

    void Init() override {}
    bool IsInit() const override { return true; }
    void Clean() override {}
    void CheckAsyn() override {
        std::vector<std::pair<std::string, AssetCallback>> due;
        due.swap(pending_);
        for (auto& [path, callBack] : due) {
            callBack(find(path));
        }
    }
    void Dispose() override {}
    std::shared_ptr<lk::Asset> LoadAsset(const std::string& path,
                                         const lk::RecordDesc& type) override {
        asked.push_back(path);
        std::shared_ptr<lk::Asset> asset = find(path);
        return asset && asset->classDesc().derivesFrom(type) ? asset : nullptr;
    }
    void LoadAssetAsyn(const std::string& path, const lk::RecordDesc&,
                       AssetCallback callBack) override {
        asked.push_back(path);
        pending_.emplace_back(path, std::move(callBack));
    }

private:
    std::shared_ptr<lk::Asset> find(const std::string& path) const {
        auto it = assets.find(path);
        return it == assets.end() ? nullptr : it->second;
    }
    std::vector<std::pair<std::string, AssetCallback>> pending_;
};

class ScriptTest : public ::testing::Test {
protected:
    ScriptTest() {
        MsgMgr::ResetForTesting();
        ResMgr::ResetForTesting();
        LuaMgr::ResetForTesting();
        auto owned = std::make_unique<MemoryBackEnd>();
        backEnd = owned.get();
        ResMgr::Instance()->mResLoader = std::move(owned);
    }
    ~ScriptTest() override {
        LuaMgr::Instance()->Dispose();
        LuaMgr::ResetForTesting();
    }

    void script(const std::string& path, const std::string& text) {
        backEnd->assets[path] = std::make_shared<lk::TextAsset>(path, text);
    }
    // Makes the entry script `text` and initialises the host.
    LuaMgr& host(const std::string& entry) {
        script("Assets/LuaScripts/MainLogic.lua", entry);
        LuaMgr& lua = *LuaMgr::Instance();
        lua.Init();
        return lua;
    }
    // Runs `chunk` in the host's environment; its error, or empty.
    std::string run(const std::string& chunk) {
        auto ran = LuaMgr::Instance()->mLuaenv->DoString(chunk, "test");
        return ran ? std::string() : ran.error();
    }
    // A global of the host's environment as text (tostring).
    std::string global(const char* name) {
        lua_State* L = LuaMgr::Instance()->mLuaenv->state();
        lua_getglobal(L, name);
        std::string text = luaL_tolstring(L, -1, nullptr);
        lua_pop(L, 2);
        return text;
    }

    lk::log::Capture logs;
    lk::Player player{std::make_unique<lk::SimulatedClock>(0.5)};
    MemoryBackEnd* backEnd = nullptr;
};

} // namespace lumenkite::test
