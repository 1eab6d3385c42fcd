/*
 * Maps resource names to asset paths and keeps one shared object per path in a cache. A load by
 * name takes the candidate files in sorted order and returns the first whose object is of the
 * wanted class. Synchronous loads read and build an asset in one go, whereas asynchronous ones
 * read in a worker closure and build in a finishing step that goes through the same cache. The
 * index and the cache live in a shared state object, which pending requests keep alive even if the
 * store is destroyed. Rescanning replaces the index and leaves the cache alone.
 */
#include "engine/assets/ResourceStore.h"

#include "engine/assets/AssetPath.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <map>
#include <system_error>

namespace lk {

// Loaders receive this object as their resolver, so assets referred to by other assets pass
// through the same cache. Both maps compare with std::less<>, which lets a string_view be looked
// up without building a string.
struct ResourceStore::State final : AssetResolver {
    std::filesystem::path project;
    std::map<std::string, std::vector<std::string>, std::less<>> byName;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache;

    void scan() {
        byName.clear();
        std::filesystem::path assets = project / "Assets";
        std::error_code ec;
        if (!std::filesystem::is_directory(assets, ec)) {
            log::warning("Resource store: the project '{}' has no Assets folder", project.string());
            return;
        }
        auto options = std::filesystem::directory_options::skip_permission_denied;
        // Iteration errors land in ec and end the walk instead of throwing; names gathered up to
        // then are kept and still sorted.
        for (auto it = std::filesystem::recursive_directory_iterator(assets, options, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) {
                continue;
            }
            // Paths are stored relative to the project with forward slashes, such as
            // "Assets/Resources/ui/button.png", which is the form used as cache key and searched
            // for "/Resources/".
            std::string assetPath = it->path().lexically_relative(project).generic_string();
            addNames(assetPath);
        }
        if (ec) {
            log::error("Resource store: cannot list '{}': {}", assets.string(), ec.message());
        }
        // Directory order is unspecified, so sorting is what makes the choice between files of one
        // name repeatable.
        for (auto& [name, paths] : byName) {
            std::sort(paths.begin(), paths.end());
        }
    }

    // One name for every Resources folder the file lies in.
    void addNames(const std::string& assetPath) {
        std::size_t start = 0;
        while (true) {
            std::size_t found = assetPath.find("/Resources/", start);
            if (found == std::string::npos) {
                break;
            }
            // 11 is the length of "/Resources/", so the name begins right after it.
            std::string name = withoutExtension(assetPath.substr(found + 11));
            if (!name.empty()) {
                byName[name].push_back(assetPath);
            }
            // Moving on by one character lets the next match share a slash.
            // "Assets/Resources/Resources/a.png" matches at 6 and at 16, giving the names
            // "Resources/a" and "a".
            start = found + 1;
        }
    }

    std::shared_ptr<Asset> cached(std::string_view assetPath) const {
        auto it = cache.find(assetPath);
        return it == cache.end() ? nullptr : it->second;
    }

    // Returns the cached object whatever its class; callers test the class themselves. Failures
    // are not cached, so a later call tries the file again.
    std::shared_ptr<Asset> loadPath(const std::string& assetPath) {
        if (auto asset = cached(assetPath)) {
            return asset;
        }
        std::string reason = unsafePathReason(assetPath);
        // The prefix also guarantees a relative path: joining an absolute one to the project
        // folder would discard the folder.
        if (reason.empty() && !assetPath.starts_with("Assets/")) {
            reason = "asset paths start with \"Assets/\"";
        }
        if (!reason.empty()) {
            log::error("Asset '{}' cannot be loaded: {}", assetPath, reason);
            return nullptr;
        }
        std::shared_ptr<Asset> asset = loadAssetFile(project / assetPath, assetPath, this);
        if (asset) {
            cache.emplace(assetPath, asset);
        }
        return asset;
    }

    // An asset of the wrong class yields null but stays cached, ready for a caller that wants its
    // real class.
    std::shared_ptr<Asset> resolve(const std::string& path, const RecordDesc& wanted) override {
        std::shared_ptr<Asset> asset = loadPath(path);
        return asset && wanted.isInstance(*asset) ? asset : nullptr;
    }

    // The files of `name` whose loader may give a `wanted`, in load order.
    std::vector<std::string> candidates(std::string_view name, const RecordDesc& wanted) const {
        std::vector<std::string> out;
        auto it = byName.find(name);
        if (it == byName.end()) {
            return out;
        }
        for (const std::string& path : it->second) {
            std::optional<AssetLoader> loader = AssetLoaders::instance().forPath(path);
            // Filtering by loader avoids opening files that cannot give the wanted class; the
            // object's actual class is still tested after loading.
            if (loader && mayBeOfClass(*loader, wanted)) {
                out.push_back(path);
            }
        }
        return out;
    }

    // Second half of an asynchronous load. The cache is asked again because the same path may have
    // been loaded while the worker was reading, and two objects for one path must not arise.
    // Entries after the first match are not built, and an entry whose read failed has an empty
    // make, so it counts only if it is cached by now.
    std::shared_ptr<Asset> finish(PreparedAssets& prepared, const RecordDesc& wanted) {
        for (PreparedAsset& p : prepared) {
            std::shared_ptr<Asset> asset = cached(p.assetPath);
            if (!asset && p.make) {
                asset = p.make(this);
                if (asset) {
                    cache.emplace(p.assetPath, asset);
                }
            }
            if (asset && wanted.isInstance(*asset)) {
                return asset;
            }
        }
        return nullptr;
    }
};

ResourceStore::ResourceStore(std::filesystem::path projectFolder)
    : state_(std::make_shared<State>()) {
    state_->project = std::move(projectFolder);
    state_->scan();
}

ResourceStore::~ResourceStore() {
    // If another store has become current in the meantime, it is left in place.
    if (current() == this) {
        setCurrent(nullptr);
    }
}

namespace {
ResourceStore* currentStore = nullptr;
}

ResourceStore* ResourceStore::current() {
    return currentStore;
}

void ResourceStore::setCurrent(ResourceStore* store) {
    currentStore = store;
}

const std::filesystem::path& ResourceStore::projectFolder() const {
    return state_->project;
}

void ResourceStore::rescan() {
    state_->scan();
}

std::vector<std::string> ResourceStore::names() const {
    std::vector<std::string> out;
    for (const auto& [name, paths] : state_->byName) {
        out.push_back(name);
    }
    return out;
}

std::vector<std::string> ResourceStore::pathsOf(std::string_view name) const {
    auto it = state_->byName.find(name);
    return it == state_->byName.end() ? std::vector<std::string>{} : it->second;
}

std::shared_ptr<Asset> ResourceStore::load(std::string_view name, const RecordDesc& wanted) {
    // candidates() returns its own list, so loading nested assets cannot disturb this loop. Files
    // that turn out to be of another class stay cached.
    for (const std::string& path : state_->candidates(name, wanted)) {
        std::shared_ptr<Asset> asset = state_->loadPath(path);
        if (asset && wanted.isInstance(*asset)) {
            return asset;
        }
    }
    return nullptr;
}

std::shared_ptr<AssetRequest> ResourceStore::loadAsync(std::string_view name,
                                                       const RecordDesc& wanted) {
    // Files already loaded are handed to the worker as they are; the others are read there.
    struct Job {
        std::string assetPath;
        std::filesystem::path file;
        std::shared_ptr<Asset> cached;
    };
    std::vector<Job> jobs;
    for (std::string& path : state_->candidates(name, wanted)) {
        Job job{path, state_->project / path, state_->cached(path)};
        jobs.push_back(std::move(job));
    }
    // The closure owns copies of the paths and cached pointers and does not touch the store's
    // state, whose maps have no lock.
    auto work = [jobs = std::move(jobs)]() {
        PreparedAssets prepared;
        for (const Job& job : jobs) {
            PreparedAsset p{job.assetPath, {}};
            if (job.cached) {
                // Holding the cached asset here also raises its use count, so unloadUnusedAssets()
                // will not drop it while the job exists.
                p.make = [asset = job.cached](AssetResolver*) { return asset; };
            } else if (Result<std::string> bytes = fs::readFile(job.file)) {
                p.make = prepareAsset(std::move(*bytes), job.assetPath);
            } else {
                log::error("Asset '{}' cannot be loaded: {}", job.assetPath, bytes.error());
            }
            prepared.push_back(std::move(p));
        }
        return prepared;
    };
    // The state is held by shared pointer, but the class description by plain pointer, so `wanted`
    // must outlive the request.
    auto finish = [state = state_, wanted = &wanted](PreparedAssets& prepared) {
        return state->finish(prepared, *wanted);
    };
    auto request = std::make_shared<AssetRequest>(std::move(work), std::move(finish));
    queueAssetOperation(request, fmt::format("Resource '{}'", name));
    return request;
}

std::size_t ResourceStore::unloadUnusedAssets() {
    std::size_t dropped = 0;
    // A count of 1 means that just the cache holds the asset. Passes repeat because erasing one
    // asset can release another already visited: if b.asset holds a.png, the first pass skips
    // a.png and drops b.asset, the second drops a.png, and a third finds nothing, giving 2.
    for (bool again = true; again;) {
        again = false;
        for (auto it = state_->cache.begin(); it != state_->cache.end();) {
            if (it->second.use_count() == 1) {
                it = state_->cache.erase(it);
                ++dropped;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return dropped;
}

std::shared_ptr<Asset> ResourceStore::loadPath(const std::string& assetPath,
                                               const RecordDesc& wanted) {
    std::shared_ptr<Asset> asset = state_->loadPath(assetPath);
    return asset && wanted.isInstance(*asset) ? asset : nullptr;
}

std::shared_ptr<Asset> ResourceStore::resolve(const std::string& path, const RecordDesc& wanted) {
    return loadPath(path, wanted);
}

bool ResourceStore::isCached(std::string_view assetPath) const {
    return state_->cached(assetPath) != nullptr;
}

// Cached paths are read again at once, and a path that is not cached requests one rescan after the
// loop. The result lists the paths read successfully, so one that failed and kept its old content
// is left out.
std::vector<std::string> ResourceStore::reload(const std::vector<std::string>& assetPaths) {
    std::vector<std::string> reloaded;
    bool rescan = false; // a new file needs its names
    for (const std::string& path : assetPaths) {
        auto it = state_->cache.find(path);
        if (it == state_->cache.end()) {
            rescan = true;
            continue;
        }
        std::shared_ptr<Asset> old = it->second;
        // The entry has to go first, or loadPath would return the cached object without reading
        // the file; `old` keeps that object alive meanwhile.
        state_->cache.erase(it);
        std::shared_ptr<Asset> fresh = state_->loadPath(path);
        if (!fresh) {
            state_->cache.emplace(path, old); // unreadable now: keep what was there
            continue;
        }
        auto* oldText = dynamic_cast<TextAsset*>(old.get());
        auto* freshText = dynamic_cast<TextAsset*>(fresh.get());
        auto* oldSprite = dynamic_cast<Sprite*>(old.get());
        auto* freshSprite = dynamic_cast<Sprite*>(fresh.get());
        if (oldText != nullptr && freshText != nullptr) {
            oldText->replaceBytes(freshText->bytes());
            // loadPath has cached the fresh object, so the old one is put back: existing holders
            // and later loads then share one object. For other classes the fresh object stays
            // cached, and current holders keep the old one.
            state_->cache[path] = old;
        } else if (oldSprite != nullptr && freshSprite != nullptr) {
            oldSprite->replaceContent(*freshSprite);
            state_->cache[path] = old;
        }
        reloaded.push_back(path);
    }
    if (rescan) {
        state_->scan();
    }
    return reloaded;
}

} // namespace lk
