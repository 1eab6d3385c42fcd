#pragma once
// The system's own providers: bundles (local files, or remote files through the download cache)
// and assets inside bundles. Both complete on a later frame: the work runs on workers.
//
// Their ids are kBundleProviderId and kBundledAssetProviderId; a catalog names them, or the ids
// of providers an application adds (which may derive from these).

#include "engine/addressable/ResourceProvider.h"

namespace lk::addressable {

class BundleCache;

inline constexpr std::string_view kBundleProviderId = "lk.BundleProvider";
inline constexpr std::string_view kBundledAssetProviderId = "lk.BundledAssetProvider";

// Holds a bundle this provider opened; unloading unloads it with every asset taken from it.
class BundleResource : public IAssetBundleResource {
public:
    explicit BundleResource(std::shared_ptr<AssetBundle> bundle) : bundle_(std::move(bundle)) {}
    std::shared_ptr<AssetBundle> getAssetBundle() override { return bundle_; }
    void unload();

private:
    std::shared_ptr<AssetBundle> bundle_;
};

class BundleProvider : public ResourceProvider {
public:
    // `cache` serves remote locations (a location that is not cached is downloaded first, checked
    // against its hash); without one, remote locations fail.
    explicit BundleProvider(BundleCache* cache, std::string id = std::string(kBundleProviderId))
        : ResourceProvider(std::move(id)), cache_(cache) {}

    void provide(const ProvideHandle& handle) override;
    void release(const ResourceLocation* location, const std::any& asset) override;

private:
    void open(const ProvideHandle& handle, const std::string& file);
    BundleCache* cache_;
};

class BundledAssetProvider : public ResourceProvider {
public:
    explicit BundledAssetProvider(std::string id = std::string(kBundledAssetProviderId))
        : ResourceProvider(std::move(id)) {}

    void provide(const ProvideHandle& handle) override;
    // Assets are owned by their bundle: nothing to give back.
    void release(const ResourceLocation*, const std::any&) override {}
};

} // namespace lk::addressable
