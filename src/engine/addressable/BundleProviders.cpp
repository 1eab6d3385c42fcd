/*
 * Opens bundles and takes assets out of them, finishing each request through its ProvideHandle. A
 * remote bundle goes through the download cache first, and then takes the same open step as a
 * local one. The opened bundle travels as a BundleResourcePtr inside a std::any, which the asset
 * provider looks for among its dependencies and release uses to unload the bundle.
 */
#include "engine/addressable/BundleProviders.h"

#include "engine/addressable/BundleCache.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/log/Log.h"

namespace lk::addressable {

void BundleResource::unload() {
    if (bundle_) {
        bundle_->unload(true);
        // Dropping the pointer makes a second unload do nothing and getAssetBundle return null
        // from here on.
        bundle_.reset();
    }
}

void BundleProvider::provide(const ProvideHandle& handle) {
    const ResourceLocation& location = handle.location();
    if (!location.remote) {
        open(handle, location.internalId);
        return;
    }
    if (cache_ == nullptr) {
        handle.complete({}, false,
                        "no download cache for the remote bundle " + location.internalId);
        return;
    }
    auto shared = std::make_shared<ResourceLocation>(location);
    std::shared_ptr<Operation> download = cache_->download(shared);
    // The callback keeps a copy of the handle but only a raw pointer to this provider, so the
    // provider must outlive its downloads.
    download->whenDone([this, handle](Operation& done) {
        if (done.status() != OperationStatus::Succeeded) {
            handle.complete({}, false, done.failure());
            return;
        }
        open(handle, std::any_cast<std::string>(done.result()));
    });
}

void BundleProvider::open(const ProvideHandle& handle, const std::string& file) {
    std::shared_ptr<AssetBundleRequest> request = AssetBundle::loadFromFileAsync(file);
    request->onCompleted([handle, request, file](AsyncOperation&) {
        std::shared_ptr<AssetBundle> bundle = request->assetBundle();
        auto resource = std::make_shared<BundleResource>(bundle);
        if (bundle) {
            // std::any matches exact types only, so the pointer is converted to BundleResourcePtr
            // first; stored as a shared_ptr to BundleResource, it would be missed by the casts in
            // release and in the asset provider.
            handle.complete(BundleResourcePtr(resource), true);
        } else {
            handle.complete(BundleResourcePtr(resource), false,
                            "the bundle " + file + " could not be opened");
        }
    });
}

void BundleProvider::release(const ResourceLocation* /*location*/, const std::any& asset) {
    if (const auto* resource = std::any_cast<BundleResourcePtr>(&asset)) {
        if (auto* own = dynamic_cast<BundleResource*>(resource->get())) {
            own->unload();
        }
    }
}

void BundledAssetProvider::provide(const ProvideHandle& handle) {
    std::vector<std::any> dependencies;
    handle.getDependencies(dependencies);
    std::shared_ptr<AssetBundle> bundle;
    // The first bundle among the dependencies is the one searched for the asset, so its place in
    // the catalog's dependency list matters.
    for (const std::any& result : dependencies) {
        if (const auto* resource = std::any_cast<BundleResourcePtr>(&result)) {
            bundle = (*resource) ? (*resource)->getAssetBundle() : nullptr;
            break;
        }
    }
    if (!bundle) {
        handle.complete({}, false,
                        "Unable to load dependent bundle from location " +
                            handle.location().toString());
        return;
    }
    AssetType type = handle.type();
    std::shared_ptr<AssetRequest> request =
        bundle->loadAssetAsync(handle.location().internalId, Asset::staticClass());
    request->onCompleted([handle, request, type](AsyncOperation&) {
        std::any result = shapeAsset(request->asset(), type);
        // Read before the move below, which may leave the value empty. An empty result means the
        // asset was not found or did not fit the type, and the request fails.
        bool found = result.has_value();
        handle.complete(std::move(result), found);
    });
}

} // namespace lk::addressable
