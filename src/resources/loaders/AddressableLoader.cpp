/*
 * Turns asset paths into requests to the addressable system and hands back what they resolve to.
 * The synchronous calls start an operation and throw unless it is done, with a result, before they
 * return. An asynchronous load parks its callback in mAssetLoadingDic under the handle's hash
 * code, and the completion handler takes it out again; an asynchronous instantiation carries its
 * callback inside the handler instead. IsInit polls the operation that Init starts.
 */
#include "resources/loaders/AddressableLoader.h"

#include <stdexcept>

namespace lumenkite {

namespace lka = lk::addressable;

namespace {

// " Exception: " and the operation's failure, when it carries one.
std::string failureTail(const lka::OperationHandle& handle) {
    return handle.failure().empty() ? std::string() : " Exception: " + handle.failure();
}

} // namespace

lka::AddressableSystem& AddressableLoader::system() {
    return lka::AddressableSystem::get();
}

void AddressableLoader::Init() {
    // Forgets the callbacks of loads still running: when such a load completes, its handler finds
    // no entry and returns without calling anyone.
    mAssetLoadingDic.clear();
    mInitTask = system().initialize();
}

bool AddressableLoader::IsInit() const {
    return mInitTask.isDone();
}

void AddressableLoader::Dispose() {
    system().clearResourceLocators();
}

std::shared_ptr<lk::Asset> AddressableLoader::LoadAsset(const std::string& assetPath,
                                                        const lk::RecordDesc& type) {
    lka::OperationHandle handle = system().loadAsset(assetPath, lka::AssetType{&type});
    if (!handle.isDone()) {
        throw std::runtime_error("Sync LoadAsset failed to load in a sync way! " + assetPath);
    }
    // Read only after the isDone check above. Done does not mean successful, so a null asset is
    // reported separately, with the operation's failure text when there is one.
    auto asset = handle.resultAs<std::shared_ptr<lk::Asset>>();
    if (!asset) {
        throw std::runtime_error("Sync LoadAsset has null result " + assetPath +
                                 failureTail(handle));
    }
    return asset;
}

void AddressableLoader::LoadAssetAsyn(const std::string& assetPath, const lk::RecordDesc& type,
                                      AssetCallback callBack) {
    lka::OperationHandle handle = system().loadAsset(assetPath, lka::AssetType{&type});
    // The handler keeps its own copy of the handle to read the result from, but only a raw pointer
    // to the loader, so the loader must still exist when the completion arrives.
    handle.onCompleted([this, handle](lka::Operation&) {
        auto entry = mAssetLoadingDic.find(handle.hashCode());
        if (entry == mAssetLoadingDic.end()) {
            return;
        }
        // The callback leaves the table before it runs, so it can start further loads, which
        // change the table, without touching an entry still in use.
        AssetCallback callback = std::move(entry->second);
        mAssetLoadingDic.erase(entry);
        if (callback) {
            // There is no null check or throw here as in LoadAsset, so the callback has to cope
            // with an empty asset.
            callback(handle.resultAs<std::shared_ptr<lk::Asset>>());
        }
    });
    mAssetLoadingDic[handle.hashCode()] = std::move(callBack);
}

lk::SceneObject* AddressableLoader::Instantiate(const std::string& assetPath) {
    lka::OperationHandle handle = system().instantiate(assetPath, nullptr, false);
    if (!handle.isDone()) {
        throw std::runtime_error("Sync Instantiate failed to finish! " + assetPath);
    }
    lk::SceneObject* instance = handle.resultAs<lk::Handle<lk::SceneObject>>().get();
    if (instance == nullptr) {
        throw std::runtime_error("Sync Instantiate has null result " + assetPath +
                                 failureTail(handle));
    }
    return instance;
}

void AddressableLoader::InstantiateAsyn(const std::string& assetPath, InstanceCallback callBack) {
    lka::OperationHandle handle = system().instantiate(assetPath, nullptr, false);
    // The callback lives in the handler, not in mAssetLoadingDic, so Init does not drop it.
    // Nothing here refers to the loader either.
    handle.onCompleted([handle, callBack = std::move(callBack)](lka::Operation&) {
        if (callBack) {
            callBack(handle.resultAs<lk::Handle<lk::SceneObject>>().get());
        }
    });
}

void AddressableLoader::DestoryInstance(lk::SceneObject* obj) {
    system().releaseInstance(obj);
}

std::string AddressableLoader::LookupRule(const std::string& assetPath) const {
    // Asks for current() rather than system() because the text must also cover a system that is
    // not set up. For the key "a" it then ends with "up in no catalog (the system is not set up)",
    // and the catalog check below is skipped.
    lka::AddressableSystem* current = lka::AddressableSystem::current();
    std::string rule =
        "the addressable back-end looks the key '" + assetPath + "' up in " +
        (current ? current->settings().packagedCatalog.string() + " (or its downloaded update)"
                 : std::string("no catalog (the system is not set up)"));
    if (current != nullptr) {
        rule += current->locate(assetPath)
                    ? ", which lists it"
                    : ", which does not list it (is it packed? lumenkite pack --catalog)";
    }
    return rule;
}

} // namespace lumenkite
