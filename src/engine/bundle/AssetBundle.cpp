/*
 * Loads asset bundles, keeps them in one process-wide registry and hands out their assets until
 * they are unloaded. Each load turns its file or label into a key, is refused while that key is
 * loaded or opening, and ends in adopt(), which registers the bundle. An asynchronous open holds
 * its key in `opening` until onWorkDone() runs. Assets go through cachedOrMake(), so repeated
 * loads of a path share one object. The registry and the asset caches have no lock: the work given
 * to workers touches just the archive content, and the rest belongs to the main thread.
 */
#include "engine/bundle/AssetBundle.h"

#include "engine/bundle/BundleContent.h"
#include "engine/log/Log.h"

#include <system_error>

namespace lk {

namespace {

// The loaded bundles by the identity of their file (or memory label), and the files still
// opening on a worker.
struct Registry {
    // These references keep a bundle alive until unload(), even when no caller holds it.
    std::map<std::string, std::shared_ptr<AssetBundle>, std::less<>> loaded;
    // A key enters in loadFromFileAsync() and leaves in onWorkDone(), whether the open succeeded
    // or not; one left behind would block its file for good.
    std::set<std::string, std::less<>> opening;

    // Looking in both sets makes a synchronous load fail too while a worker is still opening the
    // same file.
    bool busy(std::string_view key) const { return loaded.contains(key) || opening.contains(key); }
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
Registry& registry() {
    static Registry r;
    return r;
}

// Two spellings of one path must give one key: "a/../b.zip" and "b.zip" meet here when `a` is a
// plain directory. A file that does not exist still gets a key; the open reports it later.
std::string fileKey(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(file, ec);
    // The fallback tidies the path as text, so symbolic links stay unresolved in such a key.
    if (ec) {
        canonical = std::filesystem::absolute(file, ec).lexically_normal();
    }
    return "file:" + canonical.generic_string();
}

// The prefix keeps labels apart from files: the label "/x.zip" gives "memory:/x.zip", which cannot
// match "file:/x.zip".
std::string memoryKey(const std::string& label) {
    return "memory:" + label;
}

void reportRefused(const std::string& source, std::string_view reason) {
    log::error("Asset bundle '{}' cannot be loaded: {}", source, reason);
}

constexpr std::string_view kAlreadyLoaded = "that bundle file is already loaded";

// Runs on the caller's thread or on a worker, so it must not touch the registry.
Result<std::shared_ptr<BundleContent>> openFile(const std::filesystem::path& file) {
    Result<std::unique_ptr<ZipArchive>> archive = ZipArchive::openFile(file);
    if (!archive) {
        return makeError(archive.error());
    }
    return readBundleContent(std::move(*archive));
}

} // namespace

AssetBundle::AssetBundle(Key, std::shared_ptr<BundleContent> content, std::string source)
    : content_(std::move(content)), source_(std::move(source)) {
    // Read through the member, because the parameter has been moved from and is null by now.
    setName(content_->name);
}

AssetBundle::~AssetBundle() = default;

// The key must be free: emplace() leaves an existing entry alone, and the new bundle would then be
// missing from the registry. The bundle keeps a copy of the key so that unload() can find its
// entry.
std::shared_ptr<AssetBundle> AssetBundle::adopt(std::shared_ptr<BundleContent> content,
                                                std::string source, std::string key) {
    auto bundle = std::make_shared<AssetBundle>(Key{}, std::move(content), std::move(source));
    bundle->key_ = key;
    registry().loaded.emplace(std::move(key), bundle);
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::loadFromFile(const std::filesystem::path& file) {
    std::string source = file.string();
    std::string key = fileKey(file);
    if (registry().busy(key)) {
        reportRefused(source, kAlreadyLoaded);
        return nullptr;
    }
    Result<std::shared_ptr<BundleContent>> content = openFile(file);
    if (!content) {
        reportRefused(source, content.error());
        return nullptr;
    }
    return adopt(std::move(*content), std::move(source), std::move(key));
}

// Nothing is registered before adopt(), so a failed load leaves the label free for another try.
std::shared_ptr<AssetBundle> AssetBundle::loadFromMemory(std::string bytes, std::string label) {
    std::string key = memoryKey(label);
    if (registry().busy(key)) {
        reportRefused(label, kAlreadyLoaded);
        return nullptr;
    }
    Result<std::unique_ptr<ZipArchive>> archive = ZipArchive::openMemory(std::move(bytes));
    if (!archive) {
        reportRefused(label, archive.error());
        return nullptr;
    }
    Result<std::shared_ptr<BundleContent>> content = readBundleContent(std::move(*archive));
    if (!content) {
        reportRefused(label, content.error());
        return nullptr;
    }
    return adopt(std::move(*content), std::move(label), std::move(key));
}

std::shared_ptr<AssetBundleRequest>
AssetBundle::loadFromFileAsync(const std::filesystem::path& file) {
    std::string source = file.string();
    std::string key = fileKey(file);
    std::function<BundleOpenResult()> work;
    // A refusal also travels through a request, so the caller sees it on a later frame like any
    // failed open. With an empty key, onWorkDone() leaves alone the `opening` entry that belongs
    // to another request.
    if (registry().busy(key)) {
        work = [] { return BundleOpenResult{nullptr, std::string(kAlreadyLoaded)}; };
        key.clear(); // not this request's to release
    } else {
        // Reserved before the work is queued, so a second call in the same frame is already
        // refused.
        registry().opening.insert(key);
        work = [file]() -> BundleOpenResult {
            Result<std::shared_ptr<BundleContent>> content = openFile(file);
            if (!content) {
                return {nullptr, content.error()};
            }
            return {std::move(*content), {}};
        };
    }
    auto request = std::make_shared<AssetBundleRequest>(std::move(work), source, std::move(key));
    queueAssetOperation(request, fmt::format("Asset bundle '{}'", source));
    return request;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::allLoadedAssetBundles() {
    std::vector<std::shared_ptr<AssetBundle>> out;
    for (const auto& [key, bundle] : registry().loaded) {
        out.push_back(bundle);
    }
    return out;
}

void AssetBundle::unloadAllAssetBundles(bool unloadAllLoadedObjects) {
    // Walks a copy of the list, since unload() erases from the registry map and would invalidate
    // an iterator into it.
    for (const std::shared_ptr<AssetBundle>& bundle : allLoadedAssetBundles()) {
        bundle->unload(unloadAllLoadedObjects);
    }
}

const std::string& AssetBundle::bundleName() const {
    return name();
}

std::vector<std::string> AssetBundle::allAssetNames() const {
    // The test of loaded_ also guards the pointer: unload() resets content_.
    return loaded_ ? content_->assets : std::vector<std::string>{};
}

bool AssetBundle::contains(std::string_view assetPath) const {
    return loaded_ && content_->contains(assetPath);
}

// Looks in the cache again even though callers did so before: two asynchronous loads of one path
// may both be prepared, and the second to finish must get the first one's object. An empty `make`
// means the read failed on the worker, and gives null.
std::shared_ptr<Asset> AssetBundle::cachedOrMake(const std::string& assetPath,
                                                 const AssetMaker& make) {
    if (auto it = taken_.find(assetPath); it != taken_.end()) {
        return it->second;
    }
    if (!make) {
        return nullptr;
    }
    // No iterator into taken_ is held across this call, because the maker gets this bundle as its
    // resolver and may load further assets into the map.
    std::shared_ptr<Asset> asset = make(this); // a ring of references is refused in there
    // loaded_ is tested after the making, so that nothing enters taken_ once unload() has cleared
    // it.
    if (asset && loaded_) {
        taken_.emplace(assetPath, asset);
    }
    return asset;
}

std::shared_ptr<Asset> AssetBundle::loadAsset(std::string_view assetPath,
                                              const RecordDesc& wanted) {
    if (!loaded_) {
        log::error("Asset bundle '{}' is unloaded; '{}' cannot be loaded from it", source_,
                   assetPath);
        return nullptr;
    }
    // A path the bundle does not list gives null without a log line, unlike a failed read.
    if (!content_->contains(assetPath)) {
        return nullptr;
    }
    std::string path(assetPath);
    std::shared_ptr<Asset> asset;
    if (auto it = taken_.find(path); it != taken_.end()) {
        asset = it->second;
    } else {
        Result<std::string> bytes = content_->read(path);
        if (!bytes) {
            log::error("Asset '{}' cannot be loaded from the bundle '{}': {}", path, source_,
                       bytes.error());
            return nullptr;
        }
        asset = cachedOrMake(path, [&bytes, &path](AssetResolver* assets) {
            return loadAssetFromBytes(*bytes, path, assets);
        });
    }
    // The kind is checked after caching, so a request for the wrong kind gives null while the
    // asset stays cached for a later request with the right one.
    return asset && wanted.isInstance(*asset) ? asset : nullptr;
}

std::shared_ptr<AssetRequest> AssetBundle::loadAssetAsync(std::string_view assetPath,
                                                          const RecordDesc& wanted) {
    std::string path(assetPath);
    if (!loaded_) {
        log::error("Asset bundle '{}' is unloaded; '{}' cannot be loaded from it", source_, path);
        return AssetRequest::failed(fmt::format("Asset '{}'", path));
    }
    std::function<PreparedAssets()> work;
    if (!content_->contains(path)) {
        work = [] { return PreparedAssets{}; };
    } else if (auto it = taken_.find(path); it != taken_.end()) {
        // The maker holds the cached asset itself, so nothing is read again; the finish step still
        // refuses it if the bundle is unloaded meanwhile.
        work = [path, asset = it->second] {
            return PreparedAssets{{path, [asset](AssetResolver*) { return asset; }}};
        };
    } else {
        // Captures the content, not the bundle: unload() may reset content_ on the main thread
        // while the worker reads, and this reference keeps the archive open.
        work = [path, content = content_, source = source_] {
            PreparedAsset p{path, {}};
            if (Result<std::string> bytes = content->read(path)) {
                p.make = prepareAsset(std::move(*bytes), path);
            } else {
                // `make` stays empty here, which cachedOrMake() turns into null on the main
                // thread.
                log::error("Asset '{}' cannot be loaded from the bundle '{}': {}", path, source,
                           bytes.error());
            }
            return PreparedAssets{std::move(p)};
        };
    }
    // The weak reference lets a pending request outlive the bundle without keeping it alive. Just
    // the address of `wanted` is kept, so the descriptor must outlive the request.
    auto finish = [self = weak_from_this(), path, wanted = &wanted](PreparedAssets& prepared) {
        std::shared_ptr<AssetBundle> bundle = self.lock();
        // Tested before the bundle's state, so a path that was not listed stays silent even if the
        // bundle has gone since.
        if (prepared.empty()) {
            return std::shared_ptr<Asset>();
        }
        if (!bundle || !bundle->loaded_) {
            log::error("Asset '{}': its bundle was unloaded before the load finished", path);
            return std::shared_ptr<Asset>();
        }
        std::shared_ptr<Asset> asset = bundle->cachedOrMake(path, prepared.front().make);
        return asset && wanted->isInstance(*asset) ? asset : nullptr;
    };
    auto request = std::make_shared<AssetRequest>(std::move(work), std::move(finish));
    queueAssetOperation(request, fmt::format("Asset '{}'", path));
    return request;
}

void AssetBundle::unload(bool unloadAllLoadedObjects) {
    if (!loaded_) {
        return;
    }
    // Cleared first: from here on cachedOrMake() adds nothing to taken_, so the loop over it below
    // is not disturbed by a load.
    loaded_ = false;
    std::shared_ptr<AssetBundle> keep; // the registry may hold the last reference
    if (auto it = registry().loaded.find(key_);
        it != registry().loaded.end() && it->second.get() == this) {
        // Without this reference erase() could destroy the bundle while taken_ and content_ are
        // still to be cleared; it is let go on return.
        keep = std::move(it->second);
        registry().loaded.erase(it);
    }
    if (unloadAllLoadedObjects) {
        for (auto& [path, asset] : taken_) {
            asset->unload();
        }
    }
    taken_.clear();
    content_.reset(); // a worker still reading keeps the archive until it is done
}

// A path this bundle lists is settled here, even if the load fails or the kind is wrong; other
// bundles are not tried then. Among the others the first in key order that lists the path decides.
std::shared_ptr<Asset> AssetBundle::resolve(const std::string& path, const RecordDesc& wanted) {
    if (contains(path)) {
        return loadAsset(path, wanted);
    }
    for (const auto& [key, bundle] : registry().loaded) {
        if (bundle.get() != this && bundle->contains(path)) {
            return bundle->loadAsset(path, wanted);
        }
    }
    return nullptr;
}

AssetBundleRequest::AssetBundleRequest(std::function<BundleOpenResult()> work, std::string source,
                                       std::string key)
    : WorkOperation<BundleOpenResult>(std::move(work)), source_(std::move(source)),
      key_(std::move(key)) {}

std::shared_ptr<AssetBundleRequest> AssetBundleRequest::refused(const std::string& source,
                                                                std::string error) {
    auto work = [error = std::move(error)] { return BundleOpenResult{nullptr, error}; };
    auto request = std::make_shared<AssetBundleRequest>(std::move(work), source, std::string());
    queueAssetOperation(request, fmt::format("Asset bundle '{}'", source));
    return request;
}

// Turns the worker's result into a registered bundle, or logs why there is none.
bool AssetBundleRequest::onWorkDone(BundleOpenResult& result) {
    // A repeated call must change nothing: the content was moved out the first time, and its
    // absence would read as a failure.
    if (finished_) {
        return true;
    }
    finished_ = true;
    setProgress(1);
    // Released on failure as well, so the file can be tried again. On success adopt() registers
    // the same key within this call, leaving no moment for another load to slip in.
    if (!key_.empty()) {
        registry().opening.erase(key_);
    }
    if (!result.content) {
        reportRefused(source_, result.error);
        return true;
    }
    bundle_ = AssetBundle::adopt(std::move(result.content), source_, key_);
    return true;
}

} // namespace lk
