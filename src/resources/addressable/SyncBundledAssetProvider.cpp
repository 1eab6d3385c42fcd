/*
 * Takes one asset out of an already opened bundle within the request. Start collects the results
 * of the location's dependencies, picks the bundle among them and completes the handle on each
 * path, with or without an asset.
 */
#include "resources/addressable/SyncBundledAssetProvider.h"

namespace lumenkite {

namespace lka = lk::addressable;

void SyncBundledAssetProvider::Provide(const lka::ProvideHandle& provideHandle) {
    InternalOp().Start(provideHandle);
}

void SyncBundledAssetProvider::InternalOp::Start(const lka::ProvideHandle& provideHandle) {
    std::vector<std::any> results;
    provideHandle.getDependencies(results);
    std::shared_ptr<lk::AssetBundle> bundle = LoadBundleFromDependecies(&results);
    if (!bundle) {
        provideHandle.complete({}, false,
                               "Unable to load dependent bundle from location " +
                                   provideHandle.location().toString());
        return;
    }
    std::any result =
        lka::takeFromBundle(*bundle, provideHandle.location().internalId, provideHandle.type());
    // Read before the move below, which leaves the state of result unspecified.
    bool found = result.has_value();
    provideHandle.complete(std::move(result), found);
}

std::shared_ptr<lk::AssetBundle> SyncBundledAssetProvider::InternalOp::LoadBundleFromDependecies(
    const std::vector<std::any>* results) {
    if (results == nullptr || results->empty()) {
        return nullptr;
    }
    // The first bundle resource decides, even when it is empty: for a text, bundle A and bundle B
    // the answer is A's bundle, and B is never looked at.
    for (const std::any& result : *results) {
        if (const auto* resource = std::any_cast<lka::BundleResourcePtr>(&result)) {
            return *resource ? (*resource)->getAssetBundle() : nullptr;
        }
    }
    return nullptr;
}

} // namespace lumenkite
