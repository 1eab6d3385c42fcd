#pragma once
// The base of every asset: content loaded from a project (text, sprites, templates …).
// Assets are shared: whatever refers to one holds a std::shared_ptr to it, and a store may unload
// an asset that nothing else holds.

#include "engine/object/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace lk {

class Asset : public Object {
public:
    using Base = Object;
    using LkSelf = Asset;
    static constexpr const char* lkTypeName = "Asset";
    static const RecordDesc& staticClass();
    const RecordDesc& classDesc() const override;

    Asset() = default;
    explicit Asset(std::string assetPath);

    // The project-relative path the asset was loaded from ("Assets/…"), empty for assets made
    // in code.
    const std::string& assetPath() const { return assetPath_; }
    void setAssetPath(std::string path) { assetPath_ = std::move(path); }

    // Called once a stored record asset's fields have been read (RecordAsset.h), so a class can
    // rebuild what it derives from them (an index, a cache).
    virtual void onAfterLoad() {}

    // Project paths of the assets this one needs loaded with it (an atlas's pictures); the
    // bundle builder packs them together.
    virtual std::vector<std::string> dependencies() const { return {}; }

    // Destroys the asset as far as shared ownership allows: its content is released and it reads
    // as destroyed (isDestroying()), while whoever still holds it keeps a valid, empty object.
    // Used when an asset bundle is unloaded together with the assets taken from it.
    void unload();

protected:
    // Frees the content (text, pixels, sprites …); called once, by unload().
    virtual void releaseContent() {}

private:
    std::string assetPath_;
};

// Finds assets by path for the scene and template readers. Set by whoever owns the asset
// stores; with none set, asset references in files read as absent.
class AssetResolver {
public:
    virtual ~AssetResolver() = default;
    // The asset at `path` when it exists and is of `wantedClass`, otherwise null.
    virtual std::shared_ptr<Asset> resolve(const std::string& path,
                                           const RecordDesc& wantedClass) = 0;
};

} // namespace lk
