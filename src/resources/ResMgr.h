#pragma once
// The process-wide resource module. Every asset the system and the scripts use is loaded,
// instantiated or destroyed through it, named by its project-relative asset path; it forwards
// each request unchanged to one back-end, chosen once at Init from ProjectSetting.ResLoaderType:
//
//   Editor       EditorLoader     (nothing, or project paths with EditorLoader::ProjectPathLookup)
//   Rescources   ResourceLoader   (the engine's built-in resource folders)
//   Assetbundle  ABLoader         (asset bundles through the bundle manifest)
//   Addressable  the addressable back-end, once one is registered (AddressableLoaderFactory)
//
// Every frame Update lets the back-end finish its asynchronous loads, and every mGcTimeDif
// seconds of real time (not game time) it lets the back-end clean up. Main thread only.

#include "core/ProjectSetting.h"
#include "core/SubModule.h"
#include "resources/IResLoader.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumenkite {

class ResMgr final : public SubModule<ResMgr> {
public:
    std::unique_ptr<IResLoader> mResLoader;
    float mGcTimeDif = 5.0f;
    float mLastGc = 0.0f;

    // Creates the back-end of the settings' ResLoaderType and starts it. Without a settings
    // component, or for a type that has no back-end here, an error is logged and no back-end is
    // made (the module then never reports itself initialised).
    void Init() override;
    bool IsInited() const override;
    void Update() override;
    void Dispose() override;

    // The back-end's clean-up, now.
    void Clean();

    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& assetPath) {
        return lk::assetAs<T>(LoadAsset(assetPath, T::staticClass()));
    }
    template <class T>
    void LoadAssetAsyn(const std::string& assetPath, AssetCallback callBack) {
        LoadAssetAsyn(assetPath, T::staticClass(), std::move(callBack));
    }
    std::shared_ptr<lk::Asset> LoadAsset(const std::string& assetPath, const lk::RecordDesc& type);
    void LoadAssetAsyn(const std::string& assetPath, const lk::RecordDesc& type,
                       AssetCallback callBack);
    lk::SceneObject* Instantiate(const lk::SceneObject& obj);
    lk::SceneObject* Instantiate(const lk::ObjectTemplate& obj);
    lk::SceneObject* Instantiate(const std::string& assetPath);
    void InstantiateAsyn(const std::string& assetPath, InstanceCallback callBack);
    void DestoryInstance(lk::SceneObject* obj);
    // How the back-end looks `assetPath` up (IResLoader::LookupRule), for messages.
    std::string LookupRule(const std::string& assetPath) const;
    // The asset paths below `folder` the back-end can load (IResLoader::ListAssets).
    std::vector<std::string> ListAssets(const std::string& folder) const;

    // The back-end class name for a loader type ("ResourceLoader", …).
    static const char* LoaderName(ResLoaderType type);
    // Makes the back-end for the Addressable type; set by the addressable loader's area.
    static inline std::function<std::unique_ptr<IResLoader>()> AddressableLoaderFactory;

private:
    friend class Singleton<ResMgr>;
    ResMgr() = default;

    // The back-end; throws std::logic_error before Init (a programming error).
    IResLoader& loader();
};

} // namespace lumenkite
