#pragma once
// Building scene objects from a parsed scene or template document (main thread).
//
// Objects and components are made first, then every field is read, so references may point
// forward; each component then gets onFieldsChanged(). Nothing wakes here: scene roots go into
// a scene that is not loaded yet, and a template's root stays detached. Problems are logged, one
// error each, with the file and the place; the bad component or field is left out (the field
// keeps its default) and the rest is built. Nothing is thrown.

#include "engine/assets/Asset.h"
#include "engine/scene/Scene.h"
#include "engine/serialize/SceneDocument.h"

#include <memory>
#include <string>
#include <string_view>

namespace lk {

class SceneFileReader {
public:
    // Asset references are resolved through `assets`; without one they read as absent.
    explicit SceneFileReader(AssetResolver* assets = nullptr) : assets_(assets) {}

    // Adds the document's root objects to `scene` (which must not be loaded). False when
    // nothing could be built (not a scene document).
    bool buildScene(const SceneDocument& doc, Scene& scene);
    // The template's root object, detached (in no scene). Null when there is none to build.
    std::unique_ptr<SceneObject> buildTemplate(const SceneDocument& doc);

private:
    class Build;
    AssetResolver* assets_;
};

// Parse and build in one call, logging every problem; for tools, tests and the template loader.
bool readSceneText(std::string_view text, std::string source, Scene& scene,
                   AssetResolver* assets = nullptr);
std::unique_ptr<SceneObject> readTemplateText(std::string_view text, std::string source,
                                              AssetResolver* assets = nullptr);

} // namespace lk
