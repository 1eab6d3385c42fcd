/*
 * Translates asset paths into the names the resource store knows and loads through it. A
 * synchronous load asks the store directly and filters the result by class. An asynchronous one
 * becomes an operation in mLoadingResDic, which CheckAsyn finishes once it is done and Dispose
 * finishes at once.
 */
#include "resources/loaders/ResourceLoader.h"

#include "engine/assets/ResourceStore.h"
#include "engine/log/Log.h"

namespace lumenkite {

namespace {

constexpr std::string_view kResourcesPrefix = "Assets/Resources/";

// Copies the text between the matches in one pass. "Assets/Resources/UI/Assets/Resources/Panel"
// gives "UI/Panel". The match is not tied to the start of a folder name: "MyAssets/Resources/a"
// gives "Mya".
std::string withoutResourcesPrefix(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    std::size_t start = 0;
    while (true) {
        std::size_t found = path.find(kResourcesPrefix, start);
        if (found == std::string_view::npos) {
            out.append(path.substr(start));
            return out;
        }
        out.append(path.substr(start, found - start));
        start = found + kResourcesPrefix.size();
    }
}

} // namespace

ResourceAsynLoadOperation::ResourceAsynLoadOperation(lk::ResourceStore& store, std::string path)
    : mPath(std::move(path)), mAssetRequest(store.loadAsync(mPath)) {}

bool ResourceAsynLoadOperation::IsDone() const {
    return mAssetRequest && mAssetRequest->isDone();
}

void ResourceAsynLoadOperation::Dispose() {
    if (!mAssetRequest) {
        return;
    }
    // The request is taken out first, so a Dispose from within the callback returns early and the
    // callback runs once.
    std::shared_ptr<lk::AssetRequest> request = std::move(mAssetRequest);
    mAssetRequest = nullptr;
    if (mCallBack) {
        AssetCallback callBack = std::move(mCallBack);
        mCallBack = nullptr;
        callBack(request->waitForAsset());
    }
}

// "Assets/Resources/UI/Panel.v2.prefab" becomes "UI/Panel.v2.prefab", then "Panel.v2.prefab", then
// "Panel.v2". The folders go before the dot is searched for, so a dot in a folder name cuts
// nothing off.
std::string ResourceLoader::SynchronousName(std::string_view assetPath) {
    std::string path = withoutResourcesPrefix(assetPath);
    std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.resize(dot);
    }
    return name;
}

std::string ResourceLoader::AsynchronousPath(std::string_view assetPath) {
    return withoutResourcesPrefix(assetPath);
}

lk::ResourceStore* ResourceLoader::store() {
    lk::ResourceStore* current = lk::ResourceStore::current();
    if (current == nullptr) {
        lk::log::error("ResourceLoader: no resource store is set for the running project");
    }
    return current;
}

void ResourceLoader::Clean() {
    // Uses current() rather than store(), so cleaning without a store is no error and logs
    // nothing.
    if (lk::ResourceStore* resources = lk::ResourceStore::current()) {
        resources->unloadUnusedAssets();
    }
}

void ResourceLoader::CheckAsyn() {
    finishDoneLoads(mLoadingResDic);
}

void ResourceLoader::Dispose() {
    // Loads started by the callbacks go into the emptied table and are still pending afterwards.
    finishAllLoads(mLoadingResDic);
}

std::shared_ptr<lk::Asset> ResourceLoader::LoadAsset(const std::string& assetPath,
                                                     const lk::RecordDesc& type) {
    lk::ResourceStore* resources = store();
    if (resources == nullptr) {
        return nullptr;
    }
    // The first asset of that name, whatever its class; a mismatch gives none.
    std::shared_ptr<lk::Asset> asset = resources->load(SynchronousName(assetPath));
    // The condition groups as (asset && derivesFrom) ? asset : nullptr, so a null asset is never
    // dereferenced.
    return asset && asset->classDesc().derivesFrom(type) ? asset : nullptr;
}

std::string ResourceLoader::LookupRule(const std::string& assetPath) const {
    std::string name = SynchronousName(assetPath);
    return "the resources back-end looks it up by its file name '" + name +
           "' alone, so the file must sit at the top of a Resources folder (Assets/Resources/" +
           name + ".<extension>)";
}

// The type is not checked on this path, so the callback may receive an asset of another class.
// Without a store the callback is dropped uncalled.
void ResourceLoader::LoadAssetAsyn(const std::string& assetPath, const lk::RecordDesc& /*type*/,
                                   AssetCallback callBack) {
    lk::ResourceStore* resources = store();
    if (resources == nullptr) {
        return;
    }
    ++mAsynLoadIndex;
    auto operation =
        std::make_unique<ResourceAsynLoadOperation>(*resources, AsynchronousPath(assetPath));
    // Keys are compared as text, so among loads finished in one pass "10" comes before "2";
    // callbacks need not follow the order of the requests.
    operation->mGuid = std::to_string(mAsynLoadIndex);
    operation->mCallBack = std::move(callBack);
    // std::move is only a cast; ownership passes inside the assignment, after mGuid has been read
    // for the key.
    mLoadingResDic[operation->mGuid] = std::move(operation);
}

} // namespace lumenkite
