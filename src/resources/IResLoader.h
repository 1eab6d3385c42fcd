#pragma once
// The contract of a resource back-end. ResMgr forwards every load, instantiation and destruction
// to exactly one of these, chosen from the project settings.
//
// A load names its wanted class (the T of the typed forms): the result is the asset itself when
// it is of that class, otherwise none — a mismatch is not a failure. Object templates stand for
// "scene objects" when loading; instances are scene objects. Callbacks run on the main thread.

#include "engine/assets/Asset.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/scene/SceneObject.h"
#include "engine/serialize/ObjectTemplate.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumenkite {

// Receives a loaded asset, or none.
using AssetCallback = std::function<void(std::shared_ptr<lk::Asset>)>;
// Receives a new instance.
using InstanceCallback = std::function<void(lk::SceneObject*)>;

class IResLoader {
public:
    virtual ~IResLoader() = default;

    virtual void Init() = 0;
    virtual bool IsInit() const = 0;
    virtual void Clean() = 0;
    virtual void CheckAsyn() = 0;
    virtual void Dispose() = 0;

    virtual std::shared_ptr<lk::Asset> LoadAsset(const std::string& assetPath,
                                                 const lk::RecordDesc& type) = 0;
    // `callBack` may be empty: the load still takes place.
    virtual void LoadAssetAsyn(const std::string& assetPath, const lk::RecordDesc& type,
                               AssetCallback callBack) = 0;
    // A copy of a scene object, or of an object template's root, as a new root of the active
    // scene.
    virtual lk::SceneObject* Instantiate(const lk::SceneObject& obj) = 0;
    virtual lk::SceneObject* Instantiate(const lk::ObjectTemplate& obj) = 0;
    // Loads the object template at `assetPath` and copies it. Throws lk::NothingToInstantiate
    // when there is no template there.
    virtual lk::SceneObject* Instantiate(const std::string& assetPath) = 0;
    virtual void InstantiateAsyn(const std::string& assetPath, InstanceCallback callBack) = 0;
    virtual void DestoryInstance(lk::SceneObject* obj) = 0;

    // How this back-end looks `assetPath` up, for the message about an asset it did not find
    // ("the resources back-end looks for …").
    virtual std::string LookupRule(const std::string& assetPath) const {
        return "the resource back-end has no asset at '" + assetPath + "'";
    }

    // The asset paths below `folder` ("Assets/…/", ending in '/') that this back-end can load,
    // sorted; none from a back-end that cannot list what it holds.
    virtual std::vector<std::string> ListAssets(const std::string& /*folder*/) const { return {}; }
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& assetPath) {
        return lk::assetAs<T>(LoadAsset(assetPath, T::staticClass()));
    }
    template <class T>
    void LoadAssetAsyn(const std::string& assetPath, AssetCallback callBack) {
        LoadAssetAsyn(assetPath, T::staticClass(), std::move(callBack));
    }
};

} // namespace lumenkite
