#pragma once
// Asset bundles: one zip archive per bundle (layout in docs/asset-bundles.md), opened
// synchronously or asynchronously; assets are taken from it by asset path, as any kind the
// asset loaders know, and cached in the bundle.
//
// A bundle stays loaded — listed by allLoadedAssetBundles() — until unload(). One bundle file
// cannot be loaded twice at once: a second load of the same file while the first is loaded (or
// still opening) is refused with an error. Unloading with unloadAllLoadedObjects = true also
// destroys the assets taken from it (Asset::unload: their content is released and they read as
// destroyed, though whoever holds one keeps a valid object); with false they stay usable, and a
// later load of the same file makes new ones.
//
// Failures (missing file, truncated or not a zip, no bundle entry, an unsafe entry name) give
// null and one error naming the file. Main thread only; the reading runs on workers for the
// asynchronous calls.

#include "engine/assets/AssetLoaders.h"
#include "engine/assets/AssetRequest.h"
#include "engine/async/WorkOperation.h"
#include "engine/bundle/PathKeys.h"
#include "engine/object/Object.h"
#include "engine/reflect/TypeOf.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

struct BundleContent;
class AssetBundleRequest;

class AssetBundle final : public Object,
                          public AssetResolver,
                          public std::enable_shared_from_this<AssetBundle> {
    LK_CLASS(AssetBundle, Object)
    struct Key {};

public:
    AssetBundle(Key, std::shared_ptr<BundleContent> content, std::string source);
    ~AssetBundle() override;

    static std::shared_ptr<AssetBundle> loadFromFile(const std::filesystem::path& file);
    // Opens and checks the file on a worker; completes on a later frame with assetBundle() (or
    // none, the failure logged).
    static std::shared_ptr<AssetBundleRequest> loadFromFileAsync(const std::filesystem::path& file);
    // A bundle from an archive in memory; `label` names it in messages and stands for the file
    // in the "loaded twice" rule.
    static std::shared_ptr<AssetBundle> loadFromMemory(std::string bytes, std::string label);

    static std::vector<std::shared_ptr<AssetBundle>> allLoadedAssetBundles();
    static void unloadAllAssetBundles(bool unloadAllLoadedObjects);

    // The "name" its bundle entry gives (also the object's name()).
    const std::string& bundleName() const;
    // The file it was loaded from, or its memory label.
    const std::string& source() const { return source_; }
    bool isLoaded() const { return loaded_; }

    // The asset paths the bundle lists, in its order (empty once unloaded).
    std::vector<std::string> allAssetNames() const;
    bool contains(std::string_view assetPath) const;

    // The asset at `assetPath` when the bundle holds it and it is a `wanted`; otherwise none.
    std::shared_ptr<Asset> loadAsset(std::string_view assetPath,
                                     const RecordDesc& wanted = Asset::staticClass());
    template <class T>
    std::shared_ptr<T> loadAsset(std::string_view assetPath) {
        return assetAs<T>(loadAsset(assetPath, T::staticClass()));
    }
    // The same, read and decoded on a worker; completes on a later frame.
    std::shared_ptr<AssetRequest> loadAssetAsync(std::string_view assetPath,
                                                 const RecordDesc& wanted = Asset::staticClass());

    void unload(bool unloadAllLoadedObjects);

    // What the bundle's assets refer to (an atlas's pictures): this bundle first, then the other
    // loaded bundles.
    std::shared_ptr<Asset> resolve(const std::string& path, const RecordDesc& wanted) override;

private:
    friend class AssetBundleRequest;
    static std::shared_ptr<AssetBundle> adopt(std::shared_ptr<BundleContent> content,
                                              std::string source, std::string key);
    std::shared_ptr<Asset> cachedOrMake(const std::string& assetPath, const AssetMaker& make);

    std::shared_ptr<BundleContent> content_;
    std::string source_;
    std::string key_;
    bool loaded_ = true;
    PathMap<std::shared_ptr<Asset>> taken_;
};

// The outcome of opening a bundle on a worker.
struct BundleOpenResult {
    std::shared_ptr<BundleContent> content;
    std::string error;
};

class AssetBundleRequest final : public WorkOperation<BundleOpenResult> {
public:
    AssetBundleRequest(std::function<BundleOpenResult()> work, std::string source, std::string key);
    // A request refused before it started (`error` says why); completes on a later frame with
    // no bundle, the refusal logged like any failed open.
    static std::shared_ptr<AssetBundleRequest> refused(const std::string& source,
                                                       std::string error);

    // The loaded bundle once done; none when it could not be loaded.
    const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }

private:
    bool onWorkDone(BundleOpenResult& result) override;

    std::string source_;
    std::string key_;
    std::shared_ptr<AssetBundle> bundle_;
    bool finished_ = false;
};

} // namespace lk
