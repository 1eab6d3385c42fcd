#pragma once
// Assets by file extension: one registry maps an extension to the loader that turns a file's
// bytes into an asset. The engine registers its own kinds (AssetKinds.h lists them); the system
// may add or replace loaders.
//
// Making an asset has two halves so asynchronous loads keep heavy work off the frame: `prepare`
// may run on a worker thread (decoding a picture, parsing text) and must touch no engine object;
// the function it returns runs on the main thread and creates the asset object. A loader that
// has no worker half is prepared by keeping the bytes and loaded entirely on the main thread.

#include "engine/assets/Asset.h"
#include "engine/reflect/TypeDesc.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace lk {

// The main-thread half of a load: creates the asset, finding what it refers to through `assets`
// (which may be null). Null when the asset cannot be made; the problem is logged.
using AssetMaker = std::function<std::shared_ptr<Asset>(AssetResolver* assets)>;

struct AssetLoader {
    // The class of the assets it makes; record assets say Asset (their class is in the file).
    const RecordDesc* assetClass = nullptr;
    // The whole load on the main thread.
    std::function<std::shared_ptr<Asset>(std::string_view bytes, const std::string& assetPath,
                                         AssetResolver* assets)>
        load;
    // Optional worker half; returns the main-thread half, or an empty function (problem
    // logged) when the bytes cannot be used.
    std::function<AssetMaker(std::string bytes, const std::string& assetPath)> prepare;
};

class AssetLoaders {
public:
    // The registry of the process, with the engine's kinds registered.
    static AssetLoaders& instance();

    // Registers `loader` for `extension` (".png"; compared without regard to case), replacing
    // any loader it had.
    void add(std::string_view extension, AssetLoader loader);
    std::optional<AssetLoader> find(std::string_view extension) const;
    // The loader for the extension of `assetPath` (the text from the file name's last dot).
    std::optional<AssetLoader> forPath(std::string_view assetPath) const;

private:
    AssetLoaders();
    mutable std::shared_mutex mutex_;
    std::map<std::string, AssetLoader, std::less<>> byExtension_;
};

// The lower-case extension of the file name of `assetPath`, with its dot; empty when it has none.
std::string assetExtension(std::string_view assetPath);

// Loads `bytes` as the asset at `assetPath` by its extension, on the main thread. Null, with an
// error naming the path, for an unknown extension or bytes that are not such an asset, and for a
// load that re-enters itself through what the asset refers to (AssetLoadChain.h; the error names
// the chain). Makers from prepareAsset are guarded the same way.
std::shared_ptr<Asset> loadAssetFromBytes(std::string_view bytes, const std::string& assetPath,
                                          AssetResolver* assets = nullptr);
// The worker half of the same; any thread. An empty maker, with the error logged, on failure.
AssetMaker prepareAsset(std::string bytes, const std::string& assetPath);
// Reads `file` and loads it as the asset at `assetPath` (main thread). Null, with an error naming
// the path, when the file is missing or unreadable.
std::shared_ptr<Asset> loadAssetFile(const std::filesystem::path& file,
                                     const std::string& assetPath, AssetResolver* assets = nullptr);

// Whether a loader that makes `made` can give an asset of class `wanted` (either derives from
// the other), so a look-up can skip files that cannot match without reading them.
bool mayBeOfClass(const AssetLoader& loader, const RecordDesc& wanted);

// The asset as a T, otherwise none.
template <class T>
std::shared_ptr<T> assetAs(const std::shared_ptr<Asset>& asset) {
    return std::dynamic_pointer_cast<T>(asset);
}

// The name scripts know an asset's type by ("TextAsset", "Sprite" …: its registered class name).
const std::string& assetTypeName(const Asset& asset);
// The asset class registered under `name` (built-in kinds and every registered Asset subclass);
// null when there is none or it is not an asset class.
const RecordDesc* findAssetClass(std::string_view name);

} // namespace lk
