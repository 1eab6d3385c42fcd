/*
 * Wraps a detached object hierarchy as an asset and copies it on request. Loading runs from file
 * to text to readTemplateText, and a failure at any of these steps gives null instead of an empty
 * template.
 */
#include "engine/serialize/ObjectTemplate.h"

#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/SceneFileReader.h"

namespace lk {

ObjectTemplate::ObjectTemplate(std::string assetPath, std::unique_ptr<SceneObject> root)
    : Asset(std::move(assetPath)), root_(std::move(root)) {
    if (root_) {
        // The asset takes the root object's name, not one derived from its path.
        setName(root_->name());
    }
}

ObjectTemplate::~ObjectTemplate() = default;

SceneObject* ObjectTemplate::instantiate(SceneObject* parent) const {
    if (!root_) {
        log::error("The template '{}' is empty", assetPath());
        return nullptr;
    }
    // The lk:: prefix is needed: inside the class, a plain `instantiate` would find the member
    // functions and hide the free one.
    return lk::instantiate(*root_, parent);
}

SceneObject* ObjectTemplate::instantiate(Vec3 position, Quat rotation, SceneObject* parent) const {
    if (!root_) {
        log::error("The template '{}' is empty", assetPath());
        return nullptr;
    }
    return lk::instantiate(*root_, position, rotation, parent);
}

std::shared_ptr<ObjectTemplate> parseObjectTemplate(std::string_view text, std::string assetPath,
                                                    AssetResolver* assets) {
    // assetPath is copied here, as the label in messages, because it is still needed for the asset
    // below and may be moved from only there.
    std::unique_ptr<SceneObject> root = readTemplateText(text, assetPath, assets);
    if (!root) {
        return nullptr;
    }
    return std::make_shared<ObjectTemplate>(std::move(assetPath), std::move(root));
}

std::shared_ptr<ObjectTemplate> loadObjectTemplate(const std::filesystem::path& file,
                                                   std::string assetPath, AssetResolver* assets) {
    Result<std::string> text = fs::readFile(file);
    if (!text) {
        log::error("Template '{}' could not be read: {}", assetPath, text.error());
        return nullptr;
    }
    return parseObjectTemplate(*text, std::move(assetPath), assets);
}

} // namespace lk
