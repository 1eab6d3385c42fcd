#pragma once
// The back-end that serves assets through the addressable asset system
// (engine/addressable/AddressableSystem.h), with each asset's path as its key.
//
// The synchronous operations succeed only when the system completes them inside the call,
// which it does for content in local bundles served by SyncBundleProvider and
// SyncBundledAssetProvider; otherwise they throw std::runtime_error with the texts below. The
// asynchronous ones hear from the system's completion events. Loaded assets stay with the
// system: nothing here releases them.

#include "engine/addressable/AddressableSystem.h"
#include "resources/IResLoader.h"

#include <cstdint>
#include <unordered_map>

namespace lumenkite {

class AddressableLoader final : public IResLoader {
public:
    using IResLoader::LoadAsset;
    using IResLoader::LoadAssetAsyn;

    // Pending asynchronous loads: the hash code of the load's handle -> the caller's callback.
    std::unordered_map<std::int32_t, AssetCallback> mAssetLoadingDic;
    // The system's initialisation; its completion is the loader's readiness.
    lk::addressable::OperationHandle mInitTask;

    void Init() override;
    bool IsInit() const override;
    void Clean() override {}
    void CheckAsyn() override {}
    void Dispose() override;

    std::shared_ptr<lk::Asset> LoadAsset(const std::string& assetPath,
                                         const lk::RecordDesc& type) override;
    void LoadAssetAsyn(const std::string& assetPath, const lk::RecordDesc& type,
                       AssetCallback callBack) override;
    // No copy: an instance of this back-end comes from the addressable system.
    lk::SceneObject* Instantiate(const lk::SceneObject&) override { return nullptr; }
    lk::SceneObject* Instantiate(const lk::ObjectTemplate&) override { return nullptr; }
    lk::SceneObject* Instantiate(const std::string& assetPath) override;
    void InstantiateAsyn(const std::string& assetPath, InstanceCallback callBack) override;
    void DestoryInstance(lk::SceneObject* obj) override;

    std::string LookupRule(const std::string& assetPath) const override;

private:
    static lk::addressable::AddressableSystem& system();
};

} // namespace lumenkite
