/*
 * Opens and closes single bundles, and keeps the table that owns their entities. The table stores
 * each entity once in a list for order and points to it from a map for look-up by name, so both
 * have to change together.
 */
#include "resources/loaders/AbEntity.h"

#include "resources/loaders/BundleVerifier.h"

namespace lumenkite {

void AbEntity::Load() {
    if (!IsLoaded()) {
        mAbAsset = openInstalledBundle(mPath);
    }
}

std::shared_ptr<lk::AssetBundleRequest> AbEntity::LoadAsyn() const {
    if (IsLoaded()) {
        return nullptr;
    }
    return openInstalledBundleAsync(mPath);
}

void AbEntity::Dispose() {
    if (IsLoaded()) {
        mAbAsset->unload(false);
    }
    mAbAsset = nullptr;
    mRef = 0;
}

AbEntity* AbEntityTable::find(const std::string& name) {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

bool AbEntityTable::add(AbEntity entity) {
    if (byName_.contains(entity.mName)) {
        return false;
    }
    auto owned = std::make_unique<AbEntity>(std::move(entity));
    // The map's pointer stays valid when the list grows, because the entity lives on the heap and
    // only its unique_ptr moves.
    byName_.emplace(owned->mName, owned.get());
    inOrder_.push_back(std::move(owned));
    return true;
}

void AbEntityTable::clear() {
    byName_.clear();
    inOrder_.clear();
}

} // namespace lumenkite
