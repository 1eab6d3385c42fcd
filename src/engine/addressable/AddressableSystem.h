#pragma once
// The addressable asset system: assets found by key through content catalogs and provided from
// local or remote bundles, with reference counting. docs/addressable-assets.md describes the
// catalog, the folders and the update of content from a content server.
//
//   AddressableSystem system(settings);            // one per running application
//   AddressableSystem::setCurrent(&system);
//   system.initialize();                      // reads the catalog (done on a later frame)
//   OperationHandle h = system.loadAsset("Assets/LuaScripts/MainLogic.lua", {});
//   h.onCompleted([](Operation& op) { ... op.result() ... });
//   system.release(h);                        // the asset and its bundle go with the last one
//
// Loading: the key's location is found in the locators (in their order; the first that knows the
// key serves it); its dependencies (bundles) are provided first, then its own provider, chosen by
// the location's provider id. A location that is being provided or is provided already is shared
// — the same operation, one more reference — so a bundle is opened once however many assets use
// it, and unloaded when the last operation that needs it is released. Requests made before the
// initialisation is done wait for it.
//
// Main thread only; the providers and downloads run their work on workers and the web thread.

#include "engine/addressable/BundleCache.h"
#include "engine/addressable/Operation.h"
#include "engine/addressable/ResourceLocation.h"
#include "engine/addressable/ResourceProvider.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lk {
class SceneObject;
}

namespace lk::addressable {

struct AddressableSettings {
    // The packaged catalog (StreamingAssets/aa/<Platform>/catalog.json).
    std::filesystem::path packagedCatalog;
    CatalogRoots roots;
    // The per-user folder of the system: downloaded catalogs in "catalogs/", the bundle cache in
    // "Cache/".
    std::filesystem::path userFolder;
};

enum class MergeMode { Union };

class AddressableSystem {
public:
    explicit AddressableSystem(AddressableSettings settings);
    ~AddressableSystem();
    AddressableSystem(const AddressableSystem&) = delete;
    AddressableSystem& operator=(const AddressableSystem&) = delete;

    // The system of the running application, or null.
    static AddressableSystem* current() { return current_; }
    static void setCurrent(AddressableSystem* system) { current_ = system; }
    // The current system; throws std::logic_error when there is none.
    static AddressableSystem& get();

    const AddressableSettings& settings() const { return settings_; }
    BundleCache& cache() { return cache_; }

    // Adds a provider, replacing one with the same id. The system's own two are there from the
    // start (BundleProviders.h).
    void addProvider(std::shared_ptr<ResourceProvider> provider);
    ResourceProvider* findProvider(std::string_view id) const;

    // Starts the initialisation (reading the catalog) and gives its handle; later calls give the
    // same operation. Result: the catalog's locator (std::shared_ptr<ResourceLocator>).
    OperationHandle initialize();
    bool isInitialized() const;

    const std::vector<std::shared_ptr<ResourceLocator>>& resourceLocators() const {
        return locators_;
    }
    void addResourceLocator(std::shared_ptr<ResourceLocator> locator);
    void clearResourceLocators() { locators_.clear(); }
    // The location of `key` in the first locator that knows it, or null.
    LocationPtr locate(std::string_view key) const;

    // Loads the asset of `key`. Result: std::shared_ptr<Asset> (or a vector of them for the
    // array and list shapes).
    OperationHandle loadAsset(const std::string& key, AssetType type = {});
    // Loads the object template of `key` and copies it under `parent` (the active scene's root
    // when null), keeping the template's world placement when `inWorldSpace`. The instance is
    // tracked: releaseInstance destroys it and releases the template. Result:
    // Handle<SceneObject>.
    OperationHandle instantiate(const std::string& key, SceneObject* parent = nullptr,
                                bool inWorldSpace = false);
    // Destroys an instance; when it was made by instantiate(), its load is released too. Returns
    // whether the instance was tracked.
    bool releaseInstance(SceneObject* instance);
    // Gives back one reference of the handle's operation.
    void release(const OperationHandle& handle);

    // --- Content update (CatalogUpdate.cpp)
    // The ids of the locators whose remote catalog has changed (by its hash file). Result:
    // std::vector<std::string>.
    OperationHandle checkForCatalogUpdates(bool autoReleaseHandle = true);
    // Downloads the changed catalogs (all that have updates when `ids` is empty), checks each
    // against its hash, keeps it in the per-user folder and puts it in place of the old locator.
    // Result: std::vector<std::string>, the ids updated.
    OperationHandle updateCatalogs(std::vector<std::string> ids = {},
                                   bool autoReleaseHandle = true);
    // Bytes the keys' remote bundles still need to download (not in the cache). Result:
    // std::int64_t.
    OperationHandle getDownloadSize(const std::vector<std::string>& keys);
    // Downloads the remote bundles the keys lead to, each once, into the cache.
    OperationHandle downloadDependencies(const std::vector<std::string>& keys, MergeMode mode,
                                         bool autoReleaseHandle = false);

    // Internal: tracks an instance made by instantiate() with its operation's reference.
    void trackInstance(SceneObject* instance, OperationHandle handle);
    // Internal: the shared operation providing `location` as `type`, with one more reference.
    OperationHandle provideResource(const LocationPtr& location, const AssetType& type);

private:
    friend class ProviderOperation;
    void forget(const std::string& cacheKey, const Operation* op);
    // The remote bundle locations (not cached) that `keys` lead to, each once.
    std::vector<LocationPtr> downloadsFor(const std::vector<std::string>& keys) const;
    // Runs `start` once the initialisation is done; the handle completes as its operation does.
    OperationHandle afterInitialization(std::string name, std::function<OperationHandle()> start);
    void track(OperationHandle handle, bool autoRelease);

    static inline AddressableSystem* current_ = nullptr;

    AddressableSettings settings_;
    BundleCache cache_;
    std::map<std::string, std::shared_ptr<ResourceProvider>, std::less<>> providers_;
    std::vector<std::shared_ptr<ResourceLocator>> locators_;
    std::shared_ptr<Operation> init_;
    std::map<std::string, std::shared_ptr<Operation>> provided_; // by location and type
    std::map<std::uint64_t, OperationHandle> instances_;         // object id -> its operation
    std::map<std::string, std::string> pendingCatalogHashes_;    // locator id -> newer hash
};

} // namespace lk::addressable
