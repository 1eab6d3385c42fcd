#pragma once
// The back-end that serves assets out of asset bundles in the per-user bundle folder
// (AssetUtility::AssetBundleInputPath()), found through the bundle manifest.
//
// The manifest is read on the first load, not by Init, and read again on every load for as long
// as it yields no asset. A load opens the asset's bundle and, in order, the bundles it depends
// on, raising each dependency's count; the clean-up ticks unload bundles whose count is 0 or
// less, lowering their dependencies' counts, so a bundle stays loaded while a loaded bundle
// depends on it. Unloading keeps the assets already taken alive.
//
// Every message is written at error level, the timings included: they are what a developer
// reads on a device log. A manifest that cannot be trusted (a bundle listed twice, a dependency
// on a bundle that does not exist, a dependency cycle) is refused as a whole, with one line per
// problem, and every load then gives none.

#include "resources/loaders/AbEntity.h"
#include "resources/loaders/BundleLoadOperations.h"
#include "resources/loaders/InstancingLoader.h"
#include "resources/loaders/PendingLoads.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace lumenkite {

class ABLoader final : public InstancingLoader {
public:
    using InstancingLoader::LoadAsset;
    using InstancingLoader::LoadAssetAsyn;

    std::unordered_map<std::string, std::string> mResDic; // asset path -> bundle name
    AbEntityTable mAbDic;                                 // bundle name -> entity
    PendingLoads<ABAsynLoadOperation> mLoadingAbDic;
    PendingLoads<ResAsynLoadOperation> mLoadingResDic;
    std::int32_t mAsynLoadIndex = 0;

    void Init() override;
    bool IsInit() const override { return true; }
    void Clean() override;
    void CheckAsyn() override;
    void Dispose() override;

    std::shared_ptr<lk::Asset> LoadAsset(const std::string& assetPath,
                                         const lk::RecordDesc& type) override;
    void LoadAssetAsyn(const std::string& assetPath, const lk::RecordDesc& type,
                       AssetCallback callBack) override;

    // Reads the manifest bundle and fills the two look-up tables from it.
    void InitMainfest();

    std::string LookupRule(const std::string& assetPath) const override;
    // The paths of the bundle manifest's assets below `folder`.
    std::vector<std::string> ListAssets(const std::string& folder) const override;

    // Set once a bundle loader of this process has opened the bundle folder's manifest: from
    // then on a content update leaves its switch to the next start, so this run never mixes
    // two sets of bundles.
    static inline bool BundleFolderRead = false;

private:
    // The entity serving `assetPath`, reading the manifest first when needed; null, logged,
    // when the manifest lists no such asset or no such bundle.
    AbEntity* lookUp(const std::string& assetPath);
    // Loads every dependency of `entity` that has an entity and raises its count.
    void loadDependencies(const AbEntity& entity);
};

} // namespace lumenkite
