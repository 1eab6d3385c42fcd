#pragma once
// What the editor, resources and bundle back-ends share: instances are engine copies, made
// synchronously from what LoadAsset gives, and destroyed by the engine at the end of the frame.

#include "resources/IResLoader.h"

namespace lumenkite {

class InstancingLoader : public IResLoader {
public:
    using IResLoader::LoadAsset;
    using IResLoader::LoadAssetAsyn;

    lk::SceneObject* Instantiate(const lk::SceneObject& obj) override;
    lk::SceneObject* Instantiate(const lk::ObjectTemplate& obj) override;
    // LoadAsset of an object template, then its copy. Throws lk::NothingToInstantiate when the
    // load gives none.
    lk::SceneObject* Instantiate(const std::string& assetPath) override;
    // The same copy, inside the call, then `callBack` with it (when set). When there is nothing
    // to copy the exception reaches the caller and the callback is not called.
    void InstantiateAsyn(const std::string& assetPath, InstanceCallback callBack) override;
    void DestoryInstance(lk::SceneObject* obj) override;
};

} // namespace lumenkite
