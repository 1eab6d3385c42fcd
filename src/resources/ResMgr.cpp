/*
 * Chooses one resource back-end from the project settings and passes resource calls on to it. Init
 * has to succeed first: until then the load, instantiate, destroy and Clean calls throw through
 * loader(), while Update, Dispose and the query methods cope without a back-end. Update is meant
 * to be called repeatedly, since it drives the back-end's CheckAsyn and its timed cleaning.
 */
#include "resources/ResMgr.h"

#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "resources/loaders/ABLoader.h"
#include "resources/loaders/EditorLoader.h"
#include "resources/loaders/ResourceLoader.h"

#include <stdexcept>

namespace lumenkite {

namespace {

std::unique_ptr<IResLoader> makeLoader(ResLoaderType type) {
    switch (type) {
    case ResLoaderType::Editor:
        return std::make_unique<EditorLoader>();
    case ResLoaderType::Rescources:
        return std::make_unique<ResourceLoader>();
    case ResLoaderType::Assetbundle:
        return std::make_unique<ABLoader>();
    case ResLoaderType::Addressable:
        // The factory is an optional hook. When it is not set the result is null, which Init
        // reports as a type without a back-end.
        return ResMgr::AddressableLoaderFactory ? ResMgr::AddressableLoaderFactory() : nullptr;
    }
    return nullptr;
}

// Real seconds since the application started: neither scaled nor stopped by a pause.
float realTimeNow() {
    lk::Player* player = lk::Player::current();
    return player ? static_cast<float>(player->time().realtimeSinceStartup()) : 0.0f;
}

} // namespace

const char* ResMgr::LoaderName(ResLoaderType type) {
    switch (type) {
    case ResLoaderType::Editor:
        return "EditorLoader";
    case ResLoaderType::Rescources:
        return "ResourceLoader";
    case ResLoaderType::Assetbundle:
        return "ABLoader";
    case ResLoaderType::Addressable:
        return "AddressableLoader";
    }
    return "none";
}

void ResMgr::Init() {
    if (mResLoader) {
        return; // the back-end is made once for the life of the process
    }
    ProjectSetting* settings = ProjectSetting::Instance();
    // mResLoader stays null on this path and on the one below, so a later call of Init tries
    // again.
    if (settings == nullptr) {
        lk::log::error("ResMgr: no ProjectSetting component exists; no loader back-end is made");
        return;
    }
    ResLoaderType type = settings->ResLoaderType;
    mResLoader = makeLoader(type);
    if (!mResLoader) {
        lk::log::error("ResMgr: ResLoaderType {} has no loader back-end in this build",
                       static_cast<int>(type));
        return;
    }
    lk::log::info("ResMgr: loading through {}", LoaderName(type));
    mResLoader->Init();
    mGcTimeDif = settings->mResCleanTimeDif;
}

bool ResMgr::IsInited() const {
    // Having a back-end is not enough; it must also report itself ready.
    return mResLoader && mResLoader->IsInit();
}

void ResMgr::Update() {
    if (mResLoader) {
        mResLoader->CheckAsyn();
    }
    float now = realTimeNow();
    // With an interval of 60 and the last cleaning at 100, a call at 159 does nothing and one at
    // 160 cleans and starts the next interval at 160. The interval counts from the actual
    // cleaning, so a late call shifts the ones after it.
    if (now - mLastGc >= mGcTimeDif) {
        mLastGc = now;
        if (mResLoader) {
            mResLoader->Clean();
        }
    }
}

void ResMgr::Dispose() {
    if (mResLoader) {
        // The back-end object is kept after this, so a further Init returns early and does not
        // make a new one.
        mResLoader->Dispose();
    }
}

void ResMgr::Clean() {
    loader().Clean();
}

// The common gate of the forwarding methods: it turns a call made too early into an exception
// instead of a null dereference.
IResLoader& ResMgr::loader() {
    if (!mResLoader) {
        throw std::logic_error("ResMgr is used before its Init made a loader back-end");
    }
    return *mResLoader;
}

std::shared_ptr<lk::Asset> ResMgr::LoadAsset(const std::string& assetPath,
                                             const lk::RecordDesc& type) {
    return loader().LoadAsset(assetPath, type);
}

void ResMgr::LoadAssetAsyn(const std::string& assetPath, const lk::RecordDesc& type,
                           AssetCallback callBack) {
    loader().LoadAssetAsyn(assetPath, type, std::move(callBack));
}

lk::SceneObject* ResMgr::Instantiate(const lk::SceneObject& obj) {
    return loader().Instantiate(obj);
}

lk::SceneObject* ResMgr::Instantiate(const lk::ObjectTemplate& obj) {
    return loader().Instantiate(obj);
}

lk::SceneObject* ResMgr::Instantiate(const std::string& assetPath) {
    return loader().Instantiate(assetPath);
}

void ResMgr::InstantiateAsyn(const std::string& assetPath, InstanceCallback callBack) {
    loader().InstantiateAsyn(assetPath, std::move(callBack));
}

void ResMgr::DestoryInstance(lk::SceneObject* obj) {
    loader().DestoryInstance(obj);
}

std::string ResMgr::LookupRule(const std::string& assetPath) const {
    // This text is for messages about assets that were not found, so a missing back-end is
    // described here rather than thrown.
    if (!mResLoader) {
        return "there is no resource back-end yet (ResMgr is not initialised)";
    }
    return mResLoader->LookupRule(assetPath);
}

std::vector<std::string> ResMgr::ListAssets(const std::string& folder) const {
    // Without a back-end the list is empty, the same answer as from a back-end that cannot list
    // its assets.
    return mResLoader ? mResLoader->ListAssets(folder) : std::vector<std::string>{};
}

} // namespace lumenkite
