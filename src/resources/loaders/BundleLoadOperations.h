#pragma once
// The pending asynchronous work of the bundle back-end: opening a bundle, and taking an asset
// out of an open bundle.

#include "engine/assets/AssetRequest.h"
#include "engine/bundle/AssetBundle.h"
#include "resources/IResLoader.h"

#include <memory>
#include <string>

namespace lumenkite {

// A bundle being opened in the background.
class ABAsynLoadOperation {
public:
    std::string mName;
    std::string mPath;
    std::shared_ptr<lk::AssetBundleRequest> mAbRequest;

    // Starts opening the bundle `name` of the bundle folder.
    explicit ABAsynLoadOperation(std::string name);

    bool IsDone() const { return mAbRequest && mAbRequest->isDone(); }
    void Dispose() { mAbRequest = nullptr; }
};

// An asset being taken out of an open bundle in the background.
class ResAsynLoadOperation {
public:
    std::string mGuid;
    std::string mPath;
    std::shared_ptr<lk::AssetBundle> mAb;
    std::shared_ptr<lk::AssetRequest> mAssetRequest;
    AssetCallback mCallBack;

    // Starts the bundle's load of the asset at `path` (any asset class).
    ResAsynLoadOperation(std::string path, std::shared_ptr<lk::AssetBundle> bundle);

    bool IsDone() const { return mAssetRequest && mAssetRequest->isDone(); }
    // Calls the callback (when set) with the asset, completing the load first when it is not
    // done yet; then drops the bundle and the request. A second call does nothing.
    void Dispose();
};

} // namespace lumenkite
