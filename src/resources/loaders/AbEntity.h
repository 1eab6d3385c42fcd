#pragma once
// One bundle of the manifest as the bundle back-end tracks it: its file, the bundles it depends
// on, whether it is loaded, and how many loads of dependent bundles it serves.

#include "engine/bundle/AssetBundle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumenkite {

class AbEntity {
public:
    std::string mName;
    std::string mPath;
    // Raised once for every load that needed this bundle as a dependency; lowered when a
    // dependent bundle is unloaded by a clean-up.
    std::int32_t mRef = 0;
    std::vector<std::string> mDepends;
    std::shared_ptr<lk::AssetBundle> mAbAsset;

    bool IsLoaded() const { return mAbAsset && mAbAsset->isLoaded(); }
    // Opens the bundle file when it is not loaded; a file that cannot be opened leaves it
    // unloaded (the engine logs why).
    void Load();
    // None when loaded; otherwise the started asynchronous open (not kept by the entity).
    std::shared_ptr<lk::AssetBundleRequest> LoadAsyn() const;
    // Unloads the bundle, keeping the assets already taken from it; the count becomes 0.
    void Dispose();
};

// The entities by bundle name, in the order they were added (the manifest's order), which is
// the order clean-up passes visit them in.
class AbEntityTable {
public:
    AbEntity* find(const std::string& name);
    // Adds `entity` unless one of that name exists; false when it exists.
    bool add(AbEntity entity);
    void clear();
    bool empty() const { return inOrder_.empty(); }
    std::size_t size() const { return inOrder_.size(); }

    auto begin() { return inOrder_.begin(); }
    auto end() { return inOrder_.end(); }

private:
    std::vector<std::unique_ptr<AbEntity>> inOrder_;
    std::unordered_map<std::string, AbEntity*> byName_;
};

} // namespace lumenkite
