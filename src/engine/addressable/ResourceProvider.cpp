/*
 * Forwards what a provider says and asks to its request, and shapes loaded assets into the
 * type-erased results that requests carry. The handle holds nothing but the shared operation, so
 * each call goes straight there. The asset helpers build a std::any, empty when nothing fits the
 * wanted type, that a provider can pass to complete().
 */
#include "engine/addressable/ResourceProvider.h"

#include "engine/addressable/ProviderOperation.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/bundle/AssetBundle.h"

namespace lk::addressable {

std::string AssetType::toString() const {
    std::string name = element->name;
    switch (shape) {
    case Shape::Single:
        return name;
    case Shape::Array:
        return name + "[]";
    case Shape::List:
        return "List<" + name + ">";
    }
    return name;
}

const ResourceLocation& ProvideHandle::location() const {
    return operation_->location();
}

const AssetType& ProvideHandle::type() const {
    return operation_->type();
}

// Appends without clearing, one entry per dependency, so entries already in `results` shift the
// indexes.
void ProvideHandle::getDependencies(std::vector<std::any>& results) const {
    for (const OperationHandle& dependency : operation_->dependencies()) {
        results.push_back(dependency.result());
    }
}

void ProvideHandle::setProgress(float progress) const {
    operation_->setProviderProgress(progress);
}

void ProvideHandle::complete(std::any result, bool success, std::string failure) const {
    operation_->complete(std::move(result), success, std::move(failure));
}

// A single result holds std::shared_ptr<Asset>, not the derived type, and std::any_cast needs that
// exact type. Sub-assets are not searched for a single request.
std::any shapeAsset(std::shared_ptr<Asset> asset, const AssetType& type) {
    if (!asset) {
        return {};
    }
    if (type.shape == AssetType::Shape::Single) {
        return asset->classDesc().derivesFrom(*type.element) ? std::any(asset) : std::any();
    }
    // The asset and its sub-assets (an atlas's sprites) that are of the element type.
    std::vector<std::shared_ptr<Asset>> all;
    if (asset->classDesc().derivesFrom(*type.element)) {
        all.push_back(asset);
    }
    if (auto atlas = std::dynamic_pointer_cast<SpriteAtlas>(asset)) {
        for (const std::shared_ptr<Sprite>& sprite : atlas->sprites()) {
            if (sprite && sprite->classDesc().derivesFrom(*type.element)) {
                all.push_back(sprite);
            }
        }
    }
    // No match gives an empty any rather than an empty vector, the same answer as for a null
    // asset.
    return all.empty() ? std::any() : std::any(std::move(all));
}

std::any takeFromBundle(AssetBundle& bundle, const std::string& assetPath, const AssetType& type) {
    return shapeAsset(bundle.loadAsset(assetPath), type);
}

} // namespace lk::addressable
