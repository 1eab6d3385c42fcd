#pragma once
// A provider of assets in bundles that takes the asset synchronously, inside the request. A
// catalog names it by the id "SyncBundledAssetProvider".

#include "engine/addressable/BundleProviders.h"
#include "engine/bundle/AssetBundle.h"

#include <any>
#include <vector>

namespace lumenkite {

class SyncBundledAssetProvider : public lk::addressable::BundledAssetProvider {
public:
    static constexpr const char* Id = "SyncBundledAssetProvider";
    SyncBundledAssetProvider() : BundledAssetProvider(Id) {}

    void Provide(const lk::addressable::ProvideHandle& provideHandle);
    void provide(const lk::addressable::ProvideHandle& handle) override { Provide(handle); }

    // Serves one request.
    class InternalOp {
    public:
        void Start(const lk::addressable::ProvideHandle& provideHandle);
        // The bundle of the first result that is a bundle resource (even one that holds none);
        // none for no list, an empty list, or a list without one.
        static std::shared_ptr<lk::AssetBundle>
        LoadBundleFromDependecies(const std::vector<std::any>* results);
    };
};

} // namespace lumenkite
