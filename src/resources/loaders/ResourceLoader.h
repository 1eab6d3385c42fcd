#pragma once
// The back-end that serves assets from the engine's built-in resource folders (the running
// project's lk::ResourceStore).
//
// Two name rules, as the store's callers have always used them:
// - synchronous loads drop every "Assets/Resources/" and keep only the file name without its
//   last extension ("Assets/LuaScripts/MainLogic.lua" asks for "MainLogic"), so only files at
//   the top of a Resources folder are found, and their names must be unique;
// - asynchronous loads only drop every "Assets/Resources/" ("Assets/Resources/UI/Panel" asks for
//   "UI/Panel"); a path that keeps its extension finds nothing and the callback receives none.
//
// Asynchronous loads complete on a later frame; CheckAsyn hands each finished one to its callback
// exactly once. Without a current resource store every load gives none, with an error.

#include "engine/assets/AssetRequest.h"
#include "resources/loaders/InstancingLoader.h"
#include "resources/loaders/PendingLoads.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace lk {
class ResourceStore;
}

namespace lumenkite {

// One pending asynchronous load.
class ResourceAsynLoadOperation {
public:
    std::string mGuid;
    std::string mPath;
    std::shared_ptr<lk::AssetRequest> mAssetRequest;
    AssetCallback mCallBack;

    // Starts the store's load of `path` (any asset class).
    ResourceAsynLoadOperation(lk::ResourceStore& store, std::string path);

    bool IsDone() const;
    // Calls the callback (when set) with the asset, completing the load first when it is not
    // done yet; then drops the request. A second call does nothing.
    void Dispose();
};

class ResourceLoader final : public InstancingLoader {
public:
    using InstancingLoader::LoadAsset;
    using InstancingLoader::LoadAssetAsyn;

    std::int32_t mAsynLoadIndex = 0;
    PendingLoads<ResourceAsynLoadOperation> mLoadingResDic;

    // The names the two rules give for an asset path.
    static std::string SynchronousName(std::string_view assetPath);
    static std::string AsynchronousPath(std::string_view assetPath);

    void Init() override {}
    bool IsInit() const override { return true; }
    // Unloads the assets that nothing outside the store holds.
    void Clean() override;
    void CheckAsyn() override;
    // Finishes every pending load now (each callback is called with its asset) and empties the
    // table.
    void Dispose() override;

    std::shared_ptr<lk::Asset> LoadAsset(const std::string& assetPath,
                                         const lk::RecordDesc& type) override;
    void LoadAssetAsyn(const std::string& assetPath, const lk::RecordDesc& type,
                       AssetCallback callBack) override;
    std::string LookupRule(const std::string& assetPath) const override;

private:
    // The running project's store; null (with an error) when none is set.
    static lk::ResourceStore* store();
};

} // namespace lumenkite
