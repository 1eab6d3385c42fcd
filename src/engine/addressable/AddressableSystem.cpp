/*
 * Loads assets by key through catalogs, providers and counted operations. initialize reads a
 * catalog on the next frame and registers its locator; loadAsset waits for that, locates the key
 * and calls provideResource, which shares one operation per location and type. A ProviderOperation
 * first gets its dependencies the same way, then hands itself to the provider its location names.
 * The operations made here are handed out with one reference taken for the caller, who gives it
 * back with release, or with releaseInstance for an instance.
 */
#include "engine/addressable/AddressableSystem.h"

#include "engine/addressable/BundleProviders.h"
#include "engine/addressable/ProviderOperation.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/ObjectTemplate.h"
#include "engine/text/Md5.h"

#include <stdexcept>

namespace lk::addressable {

namespace stdfs = std::filesystem;

// --- ProviderOperation

ProviderOperation::ProviderOperation(AddressableSystem& system,
                                     std::shared_ptr<const ResourceLocation> location,
                                     AssetType type, std::string cacheKey)
    : Operation(location->primaryKey), system_(&system), location_(std::move(location)),
      type_(type), cacheKey_(std::move(cacheKey)) {}

void ProviderOperation::start() {
    // Works in two passes: dependencies_ must be complete before the first callback is added,
    // since provide checks the whole list and could start too early on a partial one. The callback
    // holds a weak pointer, so waiting does not keep the operation alive.
    for (const LocationPtr& dependency : location_->dependencies) {
        dependencies_.push_back(system_->provideResource(dependency, AssetType{}));
    }
    // Each dependency's completion looks whether all are done; the last one provides.
    std::weak_ptr<Operation> weak = weak_from_this();
    auto onDependency = [weak](Operation&) {
        if (auto self = std::static_pointer_cast<ProviderOperation>(weak.lock())) {
            self->provide();
        }
    };
    if (dependencies_.empty()) {
        provide();
        return;
    }
    for (const OperationHandle& dependency : dependencies_) {
        dependency.operation()->whenDone(onDependency);
    }
}

// Called as each dependency finishes; only the call that finds them all done goes on, and
// provided_ keeps a second one from starting the provider again. A failed dependency counts as
// done, so the failure is reported after the others have ended too.
void ProviderOperation::provide() {
    if (provided_ || isDone()) {
        return;
    }
    for (const OperationHandle& dependency : dependencies_) {
        if (!dependency.isDone()) {
            return;
        }
    }
    provided_ = true;
    for (const OperationHandle& dependency : dependencies_) {
        if (dependency.status() == OperationStatus::Failed) {
            std::string text = "Dependency Exception: " + dependency.operation()->name() +
                               " could not be provided";
            if (!dependency.failure().empty()) {
                text += ": " + dependency.failure();
            }
            complete({}, false, text);
            return;
        }
    }
    provider_ = system_ ? system_->findProvider(location_->providerId) : nullptr;
    if (provider_ == nullptr) {
        complete({}, false,
                 "Invalid provider id \"" + location_->providerId + "\" for " +
                     location_->internalId);
        return;
    }
    try {
        provider_->provide(
            ProvideHandle(std::static_pointer_cast<ProviderOperation>(shared_from_this())));
    } catch (const std::exception& failure) {
        complete({}, false,
                 "Provider " + location_->providerId + " failed on " + location_->internalId +
                     ": " + failure.what());
    }
}

float ProviderOperation::percentComplete() const {
    if (isDone()) {
        return 1.0f;
    }
    // The operation itself counts as one more part: with its own share at 0 and two dependencies
    // at 1 and 0.5 the result is 1.5 / 3 = 0.5.
    float sum = Operation::percentComplete();
    for (const OperationHandle& dependency : dependencies_) {
        sum += dependency.percentComplete();
    }
    return sum / static_cast<float>(dependencies_.size() + 1);
}

void ProviderOperation::releaseResult() {
    // Taking provider_ out with exchange lets the result go back at most once, so a destroy after
    // orphan does not release it again. Nothing is handed back before the operation is done.
    if (provider_ != nullptr && isDone()) {
        std::exchange(provider_, nullptr)->release(location_.get(), result());
    }
}

// Used when the system goes away before the operation: with system_ null, a later destroy no
// longer calls forget on it.
void ProviderOperation::orphan() {
    releaseResult();
    system_ = nullptr;
}

void ProviderOperation::destroy() {
    // Leaves the table first, so a new request for the key starts afresh. The operation's own
    // result goes back before the dependencies, because it may rest on them.
    if (system_ != nullptr) {
        system_->forget(cacheKey_, this);
    }
    releaseResult();
    for (const OperationHandle& dependency : std::exchange(dependencies_, {})) {
        if (dependency.isValid()) {
            dependency.operation()->release();
        }
    }
}

// --- ForwardingOperation

void ForwardingOperation::forward(OperationHandle inner) {
    // Takes over the reference that came with `inner`; destroy gives it back. The outcome is then
    // copied to this operation, whose handle the caller may have held since before the inner one
    // existed.
    inner_ = std::move(inner);
    std::weak_ptr<Operation> weak = weak_from_this();
    inner_.operation()->whenDone([weak](Operation& done) {
        if (auto self = weak.lock()) {
            self->complete(done.result(), done.status() == OperationStatus::Succeeded,
                           done.failure());
        }
    });
}

void ForwardingOperation::destroy() {
    if (inner_.isValid()) {
        inner_.operation()->release();
    }
    inner_ = {};
}

float ForwardingOperation::percentComplete() const {
    return isDone() ? 1.0f : inner_.percentComplete();
}

// --- AddressableSystem

namespace {

// The catalog to use: the downloaded one when it is whole (its text matches its hash file),
// else the packaged one. Gives the catalog and the hash of its text.
struct ChosenCatalog {
    Catalog catalog;
    std::string hash;
    std::string source;
};

// Fails only when the packaged catalog cannot be read or parsed. Its id also names the downloaded
// file, so it is read first in any case; a problem with the downloaded one falls back to it.
Result<ChosenCatalog> readCatalogs(const AddressableSettings& settings) {
    auto packagedText = lk::fs::readFile(settings.packagedCatalog);
    if (!packagedText) {
        return makeError(packagedText.error());
    }
    auto packaged = parseCatalog(*packagedText, settings.packagedCatalog.string());
    if (!packaged) {
        return makeError(packaged.error());
    }
    ChosenCatalog chosen{std::move(*packaged), text::md5Hex(*packagedText),
                         settings.packagedCatalog.string()};
    const stdfs::path downloaded = settings.userFolder / "catalogs" / (chosen.catalog.id + ".json");
    std::error_code ec;
    if (!stdfs::is_regular_file(downloaded, ec)) {
        return chosen;
    }
    auto text = lk::fs::readFile(downloaded);
    auto hash = lk::fs::readFile(catalogHashAddress(downloaded.string()));
    if (!text || !hash || text::md5Hex(*text) != *hash) {
        log::warning(
            "AddressableSystem: the downloaded catalog {} does not match its hash file; the "
            "packaged catalog is used",
            downloaded.string());
        return chosen;
    }
    auto catalog = parseCatalog(*text, downloaded.string());
    // A matching hash does not settle which catalog this is, so the id inside must equal the
    // packaged one too.
    if (!catalog || catalog->id != chosen.catalog.id) {
        log::warning(
            "AddressableSystem: the downloaded catalog {} cannot be used ({}); the packaged "
            "catalog is used",
            downloaded.string(), catalog ? "another catalog id" : catalog.error());
        return chosen;
    }
    return ChosenCatalog{std::move(*catalog), *hash, downloaded.string()};
}

} // namespace

// cache_ is built from settings_, because the parameter has been moved from by then; settings_
// must therefore stay declared before cache_.
AddressableSystem::AddressableSystem(AddressableSettings settings)
    : settings_(std::move(settings)), cache_(settings_.userFolder / "Cache") {
    addProvider(std::make_shared<BundleProvider>(&cache_));
    addProvider(std::make_shared<BundledAssetProvider>());
}

AddressableSystem::~AddressableSystem() {
    // What is still provided goes back to its providers: bundles are unloaded.
    for (const auto& [key, op] : std::exchange(provided_, {})) {
        std::static_pointer_cast<ProviderOperation>(op)->orphan();
    }
    if (current_ == this) {
        current_ = nullptr;
    }
}

AddressableSystem& AddressableSystem::get() {
    if (current_ == nullptr) {
        throw std::logic_error("the addressable asset system is used before it was set up");
    }
    return *current_;
}

void AddressableSystem::addProvider(std::shared_ptr<ResourceProvider> provider) {
    std::string id = provider->providerId();
    providers_[std::move(id)] = std::move(provider);
}

ResourceProvider* AddressableSystem::findProvider(std::string_view id) const {
    auto found = providers_.find(id);
    return found == providers_.end() ? nullptr : found->second.get();
}

OperationHandle AddressableSystem::initialize() {
    if (init_) {
        init_->acquire();
        return OperationHandle(init_);
    }
    init_ = std::make_shared<Operation>("initialisation");
    init_->acquire(); // the system's own: the initialisation is never released
    // This one belongs to the caller, as does the one taken in the branch above.
    init_->acquire();
    // Read on the next frame, so that whoever started it sees the initialisation under way.
    callNextFrame([this, op = init_] {
        auto chosen = readCatalogs(settings_);
        if (!chosen) {
            log::error("AddressableSystem: the initialisation failed: {}", chosen.error());
            op->complete({}, false, chosen.error());
            return;
        }
        auto locator = std::make_shared<ResourceLocator>(chosen->catalog, settings_.roots);
        locator->setCatalogHash(chosen->hash);
        // Registered before the operation completes, since those waiting for it look up their keys
        // once they are told.
        addResourceLocator(locator);
        log::info("AddressableSystem: catalog \"{}\" read from {} ({} keys)", locator->locatorId(),
                  chosen->source, locator->keys().size());
        op->complete(locator, true);
    });
    return OperationHandle(init_);
}

bool AddressableSystem::isInitialized() const {
    // Also true after a failed initialisation: requests then go on and fail at the key lookup,
    // unless a locator was added by other means, rather than wait.
    return init_ && init_->isDone();
}

void AddressableSystem::addResourceLocator(std::shared_ptr<ResourceLocator> locator) {
    // A catalog with the same id takes the old one's place in the list, so the search order of
    // locate stays as it was.
    for (auto& existing : locators_) {
        if (existing->locatorId() == locator->locatorId()) {
            existing = std::move(locator);
            return;
        }
    }
    locators_.push_back(std::move(locator));
}

LocationPtr AddressableSystem::locate(std::string_view key) const {
    for (const auto& locator : locators_) {
        if (LocationPtr location = locator->locate(key)) {
            return location;
        }
    }
    return nullptr;
}

OperationHandle AddressableSystem::provideResource(const LocationPtr& location,
                                                   const AssetType& type) {
    // The type is part of the key, so one location asked for as two types gives two operations,
    // while dependencies, asked for without a type, are shared by the assets that need them. The
    // key comes from the location as given, before a cached bundle's path is put in below.
    std::string cacheKey = location->providerId + "|" + location->internalId + "|" +
                           location->primaryKey + "|" + type.toString();
    if (auto shared = provided_.find(cacheKey); shared != provided_.end()) {
        shared->second->acquire();
        return OperationHandle(shared->second);
    }
    // A remote bundle that is in the cache is provided from the cache file.
    std::shared_ptr<const ResourceLocation> resolved = location;
    if (location->remote && cache_.isCached(*location)) {
        auto local = std::make_shared<ResourceLocation>(*location);
        local->internalId = cache_.pathFor(*location).string();
        local->remote = false;
        resolved = std::move(local);
    }
    auto op = std::make_shared<ProviderOperation>(*this, resolved, type, cacheKey);
    op->acquire();
    // Entered before start, so a request for the same key made while it starts finds this
    // operation.
    provided_.emplace(cacheKey, op);
    op->start();
    return OperationHandle(op);
}

void AddressableSystem::forget(const std::string& cacheKey, const Operation* op) {
    auto found = provided_.find(cacheKey);
    // The pointer is compared as well, so that an operation cannot remove a newer one entered
    // under its key.
    if (found != provided_.end() && found->second.get() == op) {
        provided_.erase(found);
    }
}

void AddressableSystem::release(const OperationHandle& handle) {
    if (handle.isValid()) {
        handle.operation()->release();
    }
}

OperationHandle AddressableSystem::afterInitialization(std::string name,
                                                       std::function<OperationHandle()> start) {
    if (isInitialized()) {
        return start();
    }
    OperationHandle init = initialize();
    auto op = std::make_shared<ForwardingOperation>(std::move(name));
    op->acquire();
    std::weak_ptr<ForwardingOperation> weak = op;
    init.operation()->whenDone([this, weak, start = std::move(start)](Operation& done) {
        done.release();
        // If the caller has released the wrapper in the meantime, start is not run, as nobody
        // would release its load.
        if (auto self = weak.lock(); self && self->referenceCount() > 0) {
            self->forward(start());
        }
    });
    return OperationHandle(op);
}

OperationHandle AddressableSystem::loadAsset(const std::string& key, AssetType type) {
    return afterInitialization(key, [this, key, type] {
        LocationPtr location = locate(key);
        // An unknown key is reported as a finished, failed operation, so callers can handle it
        // like any other failed load.
        if (!location) {
            return completedOperation(key, {}, false,
                                      "InvalidKeyException: no location for the key '" + key +
                                          "' as " + type.toString() + " in any catalog");
        }
        return provideResource(location, type);
    });
}

namespace {

class InstantiateOperation final : public Operation {
public:
    InstantiateOperation(AddressableSystem& system, std::string key)
        : Operation(std::move(key)), system_(system) {}

    void start(OperationHandle load, SceneObject* parent, bool inWorldSpace) {
        load_ = std::move(load);
        // The parent may be destroyed while the load runs; the handle then gives null and the
        // template is instantiated with a null parent.
        Handle<SceneObject> parentHandle(parent);
        std::weak_ptr<Operation> weak = weak_from_this();
        load_.operation()->whenDone([weak, parentHandle, inWorldSpace](Operation& loaded) {
            auto self = std::static_pointer_cast<InstantiateOperation>(weak.lock());
            if (!self || self->referenceCount() == 0) {
                return;
            }
            // The type is checked first, because any_cast throws on an empty result, as a failed
            // load may have. An asset that is no ObjectTemplate becomes null in the cast and fails
            // below.
            auto original = std::dynamic_pointer_cast<ObjectTemplate>(
                loaded.result().has_value() &&
                        loaded.result().type() == typeid(std::shared_ptr<Asset>)
                    ? std::any_cast<std::shared_ptr<Asset>>(loaded.result())
                    : nullptr);
            if (!original || original->root() == nullptr) {
                self->complete({}, false,
                               loaded.failure().empty()
                                   ? "no object template to instantiate at '" + self->name() + "'"
                                   : loaded.failure());
                return;
            }
            SceneObject* parentObject = parentHandle.get();
            SceneObject* instance = nullptr;
            try {
                if (inWorldSpace) {
                    const Transform& placement = original->root()->transform();
                    instance = original->instantiate(placement.localPosition(),
                                                     placement.localRotation(), parentObject);
                } else {
                    instance = original->instantiate(parentObject);
                }
            } catch (const std::exception& failure) {
                self->complete({}, false, failure.what());
                return;
            }
            // Tracked before completing, so a callback can already pass the instance to
            // releaseInstance.
            self->system_.trackInstance(instance, OperationHandle(self));
            self->complete(Handle<SceneObject>(instance), instance != nullptr);
        });
    }

protected:
    void destroy() override {
        // The load is held as long as this operation, and so as long as the instance is tracked,
        // which keeps the template provided.
        if (load_.isValid()) {
            system_.release(load_);
        }
        load_ = {};
    }

private:
    AddressableSystem& system_;
    OperationHandle load_;
};

} // namespace

OperationHandle AddressableSystem::instantiate(const std::string& key, SceneObject* parent,
                                               bool inWorldSpace) {
    auto op = std::make_shared<InstantiateOperation>(*this, key);
    // The reference has to be there before start, whose callback drops an operation with a count
    // of zero.
    op->acquire();
    op->start(loadAsset(key, AssetType{&ObjectTemplate::staticClass()}), parent, inWorldSpace);
    return OperationHandle(op);
}

void AddressableSystem::trackInstance(SceneObject* instance, OperationHandle handle) {
    if (instance != nullptr) {
        // The instance takes over the caller's reference: releaseInstance gives it back.
        instances_[instance->id()] = std::move(handle);
    }
}

bool AddressableSystem::releaseInstance(SceneObject* instance) {
    // Instances destroyed by other means (a scene change) give their loads back here too.
    for (auto it = instances_.begin(); it != instances_.end();) {
        if (ObjectRegistry::instance().find(it->first) == nullptr) {
            release(it->second);
            it = instances_.erase(it);
        } else {
            ++it;
        }
    }
    // Passing null runs just the sweep above.
    if (instance == nullptr) {
        return false;
    }
    // Looked up before destroy, while the id can still be read. An instance that was not tracked
    // is destroyed all the same; false only says that no load was given back for it.
    auto found = instances_.find(instance->id());
    lk::destroy(instance);
    if (found == instances_.end()) {
        return false;
    }
    release(found->second);
    instances_.erase(found);
    return true;
}

} // namespace lk::addressable
