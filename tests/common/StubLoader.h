#pragma once
// Test doubles of the runtime: a resource back-end that is always ready and serves nothing, for
// tests to derive from and override the loads they serve; and the reset of the five modules
// GameMainLogic registers, so a test starts from fresh ones.

#include "events/GameSceneMgr.h"
#include "events/MsgMgr.h"
#include "resources/ResMgr.h"
#include "resources/loaders/InstancingLoader.h"
#include "script/LuaMgr.h"
#include "tables/TableMgr.h"

#include <memory>
#include <string>

namespace lumenkite::test {

class StubLoader : public InstancingLoader {
public:
    using InstancingLoader::LoadAsset;
    using InstancingLoader::LoadAssetAsyn;

    void Init() override {}
    bool IsInit() const override { return true; }
    void Clean() override {}
    void CheckAsyn() override {}
    void Dispose() override {}
    std::shared_ptr<lk::Asset> LoadAsset(const std::string&, const lk::RecordDesc&) override {
        return nullptr;
    }
    void LoadAssetAsyn(const std::string&, const lk::RecordDesc&, AssetCallback) override {}
};

inline void resetRuntimeModules() {
    MsgMgr::ResetForTesting();
    ResMgr::ResetForTesting();
    TableMgr::ResetForTesting();
    GameSceneMgr::ResetForTesting();
    LuaMgr::ResetForTesting();
}

} // namespace lumenkite::test
