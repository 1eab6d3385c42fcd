/*
 * Opens a bundle file during the request and closes it again on release. Provide creates one
 * resource object per request, Start opens the file and hands that object over as the result, and
 * Release later gets it back and unloads it.
 */
#include "resources/addressable/SyncBundleProvider.h"

#include "engine/log/Log.h"

#include <stdexcept>

namespace lumenkite {

namespace lka = lk::addressable;

void SyncBundleProvider::Provide(const lka::ProvideHandle& providerInterface) {
    std::make_shared<SyncAssetBundleResource>()->Start(providerInterface);
}

void SyncBundleProvider::Release(const lka::ResourceLocation* location, const std::any& asset) {
    if (location == nullptr) {
        throw std::invalid_argument("location");
    }
    // The pointer form of any_cast gives null for another type instead of throwing, so an empty
    // value, a null resource and a foreign type can be told apart.
    const auto* resource = std::any_cast<lka::BundleResourcePtr>(&asset);
    if (!asset.has_value() || (resource != nullptr && !*resource)) {
        lk::log::warning("Releasing null asset bundle from location {}.  This is an indication "
                         "that the bundle failed to load.",
                         location->toString());
        return;
    }
    if (resource != nullptr) {
        if (auto* own = dynamic_cast<SyncAssetBundleResource*>(resource->get())) {
            own->Unload();
        }
    }
}

void SyncBundleProvider::SyncAssetBundleResource::Start(const lka::ProvideHandle& provideHandle) {
    const std::string& path = provideHandle.location().internalId;
    m_AssetBundle = lk::AssetBundle::loadFromFile(path);
    if (!m_AssetBundle) {
        lk::log::error("the bundle failed {}", path);
    }
    // shared_from_this needs an owning shared_ptr, which is why Provide uses make_shared.
    provideHandle.complete(lka::BundleResourcePtr(shared_from_this()), m_AssetBundle != nullptr);
}

void SyncBundleProvider::SyncAssetBundleResource::Unload() {
    if (m_AssetBundle) {
        m_AssetBundle->unload(true);
        m_AssetBundle.reset();
    }
}

} // namespace lumenkite
