#pragma once
// Providers: what turns a resource location into a resource. The system picks one per location
// by the location's provider id, after it has provided the location's dependencies, and hands it
// a ProvideHandle through which the provider reads the location, the requested type and the
// dependencies' results, and completes the request — inside provide() (a synchronous provider)
// or on a later frame.

#include "engine/addressable/ResourceLocation.h"
#include "engine/assets/Asset.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace lk {
class AssetBundle;
}

namespace lk::addressable {

class ProviderOperation;

// The type a load asks for: one asset of `element`, or the asset with its sub-assets of that
// type as an array or a list (results: std::vector<std::shared_ptr<Asset>>).
struct AssetType {
    enum class Shape { Single, Array, List };
    const RecordDesc* element = &Asset::staticClass();
    Shape shape = Shape::Single;

    std::string toString() const;
};

// What a bundle provider gives: the loaded bundle (or none).
class IAssetBundleResource {
public:
    virtual ~IAssetBundleResource() = default;
    virtual std::shared_ptr<AssetBundle> getAssetBundle() = 0;
};
using BundleResourcePtr = std::shared_ptr<IAssetBundleResource>;

class ProvideHandle {
public:
    explicit ProvideHandle(std::shared_ptr<ProviderOperation> operation)
        : operation_(std::move(operation)) {}

    const ResourceLocation& location() const;
    const AssetType& type() const;
    // The results of the location's dependencies, in their order.
    void getDependencies(std::vector<std::any>& results) const;
    void setProgress(float progress) const;
    // Completes the request. `result` may be empty; `failure` empty means no failure.
    void complete(std::any result, bool success, std::string failure = {}) const;

private:
    std::shared_ptr<ProviderOperation> operation_;
};

class ResourceProvider {
public:
    explicit ResourceProvider(std::string id) : id_(std::move(id)) {}
    virtual ~ResourceProvider() = default;

    const std::string& providerId() const { return id_; }
    virtual void provide(const ProvideHandle& handle) = 0;
    // Gives back what provide() delivered, once nothing uses it. `location` is never null when
    // the system calls; `asset` may be empty (a request that failed).
    virtual void release(const ResourceLocation* location, const std::any& asset) = 0;

private:
    std::string id_;
};

// The asset at `assetPath` in `bundle` in the shape `type` asks for; empty when the bundle has
// none of that type. Shared by the asset-in-bundle providers.
std::any takeFromBundle(AssetBundle& bundle, const std::string& assetPath, const AssetType& type);
// The same shape for an asset already taken.
std::any shapeAsset(std::shared_ptr<Asset> asset, const AssetType& type);

} // namespace lk::addressable
