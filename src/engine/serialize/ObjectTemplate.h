#pragma once
// An object template: a detached hierarchy of scene objects, loaded from a template file, that
// is copied into scenes with instantiate. The original never wakes.

#include "engine/assets/Asset.h"
#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeOf.h"
#include "engine/scene/SceneObject.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace lk {

class ObjectTemplate final : public Asset {
    LK_CLASS(ObjectTemplate, Asset)
public:
    ObjectTemplate() = default;
    ObjectTemplate(std::string assetPath, std::unique_ptr<SceneObject> root);
    ~ObjectTemplate() override;

    // The template's root; null only for a template made empty in code.
    const SceneObject* root() const { return root_.get(); }

    // A copy named "<root>(Clone)" as a new root of the active scene, or under `parent`; its
    // behaviours wake inside the call when it lands in a loaded scene.
    SceneObject* instantiate(SceneObject* parent = nullptr) const;
    SceneObject* instantiate(Vec3 position, Quat rotation, SceneObject* parent = nullptr) const;

    static void describe(TypeBuilder<ObjectTemplate>&) {}

private:
    std::unique_ptr<SceneObject> root_;
};

// Loads a template file; `assetPath` is the asset's project path ("Assets/…", also used in
// messages). Null, with the problem logged, when the file cannot be read or has no root object.
std::shared_ptr<ObjectTemplate> loadObjectTemplate(const std::filesystem::path& file,
                                                   std::string assetPath,
                                                   AssetResolver* assets = nullptr);
// The same from the file's text.
std::shared_ptr<ObjectTemplate> parseObjectTemplate(std::string_view text, std::string assetPath,
                                                    AssetResolver* assets = nullptr);

} // namespace lk
