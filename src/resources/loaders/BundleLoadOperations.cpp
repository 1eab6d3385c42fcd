/*
 * Starts the background work in the constructors and, for an asset, delivers the result through
 * Dispose.
 */
#include "resources/loaders/BundleLoadOperations.h"

#include "resources/AssetUtility.h"
#include "resources/loaders/BundleVerifier.h"

namespace lumenkite {

// The initialisers depend on the members' declaration order: mPath reads mName, and the request
// reads mPath.
ABAsynLoadOperation::ABAsynLoadOperation(std::string name)
    : mName(std::move(name)), mPath(AssetUtility::AssetBundleInputPath() + mName),
      mAbRequest(openInstalledBundleAsync(mPath)) {}

ResAsynLoadOperation::ResAsynLoadOperation(std::string path,
                                           std::shared_ptr<lk::AssetBundle> bundle)
    : mPath(std::move(path)), mAb(std::move(bundle)) {
    if (mAb) {
        mAssetRequest = mAb->loadAssetAsync(mPath);
    }
}

void ResAsynLoadOperation::Dispose() {
    // The members are emptied before the callback runs, so a Dispose made from inside it finds no
    // request and returns.
    std::shared_ptr<lk::AssetRequest> request = std::move(mAssetRequest);
    mAssetRequest = nullptr;
    mAb = nullptr;
    if (!request) {
        return;
    }
    if (mCallBack) {
        AssetCallback callBack = std::move(mCallBack);
        mCallBack = nullptr;
        callBack(request->waitForAsset());
    }
}

} // namespace lumenkite
