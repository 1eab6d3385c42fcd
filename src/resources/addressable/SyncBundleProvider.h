#pragma once
// A bundle provider that opens local bundle files synchronously, inside the request, so that
// the resource manager's synchronous loads can be served by the addressable system. A catalog
// names it by the id "SyncBundleProvider".

#include "engine/addressable/BundleProviders.h"
#include "engine/bundle/AssetBundle.h"

namespace lumenkite {

class SyncBundleProvider : public lk::addressable::BundleProvider {
public:
    static constexpr const char* Id = "SyncBundleProvider";
    SyncBundleProvider() : BundleProvider(nullptr, Id) {}

    void Provide(const lk::addressable::ProvideHandle& providerInterface);
    // Throws std::invalid_argument for a null location.
    void Release(const lk::addressable::ResourceLocation* location, const std::any& asset);

    void provide(const lk::addressable::ProvideHandle& handle) override { Provide(handle); }
    void release(const lk::addressable::ResourceLocation* location,
                 const std::any& asset) override {
        Release(location, asset);
    }

    class SyncAssetBundleResource final
        : public lk::addressable::IAssetBundleResource,
          public std::enable_shared_from_this<SyncAssetBundleResource> {
    public:
        std::shared_ptr<lk::AssetBundle> m_AssetBundle;

        std::shared_ptr<lk::AssetBundle> GetAssetBundle() { return m_AssetBundle; }
        std::shared_ptr<lk::AssetBundle> getAssetBundle() override { return GetAssetBundle(); }
        // Opens the location's bundle file and completes the request with this resource.
        void Start(const lk::addressable::ProvideHandle& provideHandle);
        // Unloads the bundle with every asset taken from it.
        void Unload();
    };
};

} // namespace lumenkite
