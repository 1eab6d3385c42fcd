/*
 * Keeps the registry of loaders by extension and runs loads through it, either in one go or split
 * into a worker half and a main-thread maker. Both routes pick the loader from the path's
 * extension and create the asset inside the load chain guard. A standard exception during a direct
 * load or during preparation is logged and gives an empty result, whereas one thrown by a maker
 * reaches whoever calls that maker.
 */
#include "engine/assets/AssetLoaders.h"

#include "engine/assets/AssetKinds.h"
#include "engine/assets/AssetLoadChain.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"

#include <exception>
#include <mutex>

namespace lk {

namespace {

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Only ASCII letters change, so the result does not depend on the locale: ".PNG" and
        // ".png" share one entry.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

} // namespace

AssetLoaders::AssetLoaders() {
    registerBuiltinAssetLoaders(*this);
}

AssetLoaders& AssetLoaders::instance() {
    static AssetLoaders loaders;
    return loaders;
}

void AssetLoaders::add(std::string_view extension, AssetLoader loader) {
    std::unique_lock lock(mutex_);
    byExtension_.insert_or_assign(lowerAscii(extension), std::move(loader));
}

std::optional<AssetLoader> AssetLoaders::find(std::string_view extension) const {
    std::shared_lock lock(mutex_);
    auto it = byExtension_.find(lowerAscii(extension));
    if (it == byExtension_.end()) {
        return std::nullopt;
    }
    // The loader is copied while the lock is held, so a caller can go on using it after another
    // thread replaces the entry.
    return it->second;
}

std::optional<AssetLoader> AssetLoaders::forPath(std::string_view assetPath) const {
    std::string ext = assetExtension(assetPath);
    if (ext.empty()) {
        return std::nullopt;
    }
    return find(ext);
}

std::string assetExtension(std::string_view assetPath) {
    std::size_t slash = assetPath.find_last_of('/');
    std::string_view file =
        slash == std::string_view::npos ? assetPath : assetPath.substr(slash + 1);
    std::size_t dot = file.find_last_of('.');
    // A leading dot alone is no extension. "Assets/.hidden" gives none, "Assets/v1.2/readme" gives
    // none because the folders were cut off first, and "a.tar.GZ" gives ".gz".
    if (dot == std::string_view::npos || dot == 0) {
        return {};
    }
    return lowerAscii(file.substr(dot));
}

namespace {

// Runs the main-thread half of a load inside the load chain, refusing a load that would re-enter
// itself through the assets it refers to.
std::shared_ptr<Asset> makeGuarded(const std::string& assetPath,
                                   const std::function<std::shared_ptr<Asset>()>& make) {
    // The guard lives until make() returns, so loads nested inside it find this path in the chain.
    AssetLoadGuard guard(assetPath);
    if (!guard.entered()) {
        log::error("Asset '{}' cannot be loaded: it refers to itself through {}", assetPath,
                   guard.cycle());
        return nullptr;
    }
    return make();
}

} // namespace

std::shared_ptr<Asset> loadAssetFromBytes(std::string_view bytes, const std::string& assetPath,
                                          AssetResolver* assets) {
    std::optional<AssetLoader> loader = AssetLoaders::instance().forPath(assetPath);
    if (!loader) {
        log::error("Asset '{}' cannot be loaded: no loader for its file type", assetPath);
        return nullptr;
    }
    try {
        return makeGuarded(assetPath, [&] { return loader->load(bytes, assetPath, assets); });
    } catch (const std::exception& e) {
        log::error("Asset '{}' cannot be loaded: {}", assetPath, e.what());
    }
    return nullptr;
}

AssetMaker prepareAsset(std::string bytes, const std::string& assetPath) {
    std::optional<AssetLoader> loader = AssetLoaders::instance().forPath(assetPath);
    if (!loader) {
        log::error("Asset '{}' cannot be loaded: no loader for its file type", assetPath);
        return {};
    }
    try {
        AssetMaker make;
        if (loader->prepare) {
            make = loader->prepare(std::move(bytes), assetPath);
        } else {
            // The maker runs after this call has returned, so it owns the bytes and the path. The
            // loader gets only a view of those bytes, valid while the maker is alive.
            make = [load = loader->load, bytes = std::move(bytes),
                    assetPath](AssetResolver* assets) { return load(bytes, assetPath, assets); };
        }
        // An empty maker is passed on unwrapped. Wrapped, it would look usable to a caller that
        // tests it, and would throw when called.
        if (!make) {
            return {};
        }
        // The path enters the chain when the maker runs, not here: the chain is kept per thread,
        // so an entry made on a worker would be invisible to the main thread.
        return [make = std::move(make), assetPath](AssetResolver* assets) {
            return makeGuarded(assetPath, [&] { return make(assets); });
        };
    } catch (const std::exception& e) {
        log::error("Asset '{}' cannot be loaded: {}", assetPath, e.what());
    }
    return {};
}

std::shared_ptr<Asset> loadAssetFile(const std::filesystem::path& file,
                                     const std::string& assetPath, AssetResolver* assets) {
    Result<std::string> bytes = fs::readFile(file);
    if (!bytes) {
        log::error("Asset '{}' cannot be loaded: {}", assetPath, bytes.error());
        return nullptr;
    }
    return loadAssetFromBytes(*bytes, assetPath, assets);
}

bool mayBeOfClass(const AssetLoader& loader, const RecordDesc& wanted) {
    if (loader.assetClass == nullptr) {
        return true;
    }
    // Both directions count. A sprite loader can serve a request for any Asset, and the record
    // loader, which declares Asset, may produce the wanted subclass. True therefore means only
    // "possible", and the loaded object's class must still be checked.
    return loader.assetClass->derivesFrom(wanted) || wanted.derivesFrom(*loader.assetClass);
}

const std::string& assetTypeName(const Asset& asset) {
    return asset.classDesc().name;
}

const RecordDesc* findAssetClass(std::string_view name) {
    AssetLoaders::instance(); // registers the built-in asset classes
    const RecordDesc* cls = ClassRegistry::instance().find(name);
    if (cls == nullptr || !cls->derivesFrom(Asset::staticClass())) {
        return nullptr;
    }
    return cls;
}

} // namespace lk
