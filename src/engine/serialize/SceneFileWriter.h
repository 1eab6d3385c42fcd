#pragma once
// Writing scenes and object templates as scene and template files.
//
// The output is stable: objects in hierarchy order (each object, then its components in order,
// then its children), fields in declared order, and ids numbered from 1 in that same order, so
// saving the same objects twice gives the same bytes and read → write → read round-trips.
// References to objects outside what is saved, and assets without an asset path, are written as
// null with a warning.

#include "engine/scene/Scene.h"
#include "engine/serialize/SceneDocument.h"
#include "engine/text/Result.h"

#include <filesystem>
#include <string>

namespace lk {

SceneJson sceneToJson(const Scene& scene);
SceneJson templateToJson(const SceneObject& root);

// JSON text with two-space indents and a final newline.
std::string writeSceneText(const Scene& scene);
std::string writeTemplateText(const SceneObject& root);

// Replaces the file atomically (see lk::fs::writeFileAtomic).
Result<void> saveSceneFile(const Scene& scene, const std::filesystem::path& file);
Result<void> saveTemplateFile(const SceneObject& root, const std::filesystem::path& file);

} // namespace lk
