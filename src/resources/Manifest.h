#pragma once
// The bundle manifest: which bundles exist, which asset paths each holds and which bundles each
// depends on. Stored as the record asset "Assets/AssetBundle/Manifest.asset" in a bundle of its
// own; only `mBundles` is stored, the asset index is rebuilt after every read.

#include "engine/assets/Asset.h"
#include "engine/reflect/TypeOf.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumenkite {

class Manifest : public lk::Asset {
    LK_CLASS(Manifest, lk::Asset)
public:
    struct Asset {
        LK_RECORD(Asset)
        std::string path; // the asset path, also its entry name inside the bundle

        static void describe(lk::TypeBuilder<Asset>& t) { t.field("path", &Asset::path); }
    };

    struct Bundle {
        LK_RECORD(Bundle)
        std::string bundleName; // the file name in the bundle folder
        std::string hash;       // written by the builder; the running system does not read it
        std::vector<Asset> assets;
        std::vector<std::string> depends; // bundleName of each bundle to load before this one

        static void describe(lk::TypeBuilder<Bundle>& t) {
            t.field("bundleName", &Bundle::bundleName)
                .field("hash", &Bundle::hash)
                .field("assets", &Bundle::assets)
                .field("depends", &Bundle::depends);
        }
    };

    std::vector<Bundle> mBundles; // in build order

    static void describe(lk::TypeBuilder<Manifest>& t) { t.field("mBundles", &Manifest::mBundles); }

    // The name of every bundle, in order, duplicates included.
    std::vector<std::string> GetAllAssetBundles() const;
    // The dependencies, or asset paths, of the first bundle named `abName` (exact comparison);
    // none when no bundle has that name.
    std::optional<std::vector<std::string>> GetAllDependencies(std::string_view abName) const;
    std::optional<std::vector<std::string>> GetAllAssets(std::string_view abName) const;
    // Appends a bundle; the asset index is not updated until the next OnAfterDeserialize.
    void AddBundle(Bundle bundle);
    // The bundle recorded for `assetName` in the asset index, or null (none, empty, unknown).
    // The pointer stays valid until mBundles is changed other than by AddBundle.
    const Bundle* GetBundleByAssetName(std::optional<std::string_view> assetName) const;

    void OnBeforeSerialize() {}
    // Called by the record-asset reader once the stored fields are in.
    void onAfterLoad() override { OnAfterDeserialize(); }
    // Rebuilds the asset index: every asset of every bundle, a later bundle replacing an
    // earlier one for the same path.
    void OnAfterDeserialize();

    // What makes the manifest unusable, one line each: bundles with an empty or repeated name
    // and an asset listed by two bundles. Empty when sound. With `sharedAssetsAllowed`, an asset
    // listed by two bundles is not a problem (the later bundle serves it, as the asset index
    // has it).
    std::vector<std::string> Validate(bool sharedAssetsAllowed = false) const;

    // Faults of the dependency lists, one line each: a dependency on a bundle that does not
    // exist, and each dependency cycle ("a -> b -> a"; a bundle depending on itself is one).
    // The builder refuses to write them; a loader can live with both (it skips names without a
    // bundle and opens only the direct dependencies of a bundle, so a cycle never recurses).
    std::vector<std::string> DependencyProblems() const;

private:
    // Asset path -> index into mBundles (indices survive AddBundle, pointers would not).
    std::unordered_map<std::string, std::size_t> m_AssetDic;
};

} // namespace lumenkite
