#pragma once
// The first step of reading a scene or template file: JSON text to a checked document.
//
// Parsing touches no engine object, so it may run on a worker thread (scene loads prepare there);
// building the objects from the document is SceneFileReader's job on the main thread. The file
// format is described in docs/scene-format.md.

#include "engine/text/Result.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace lk {

// Scene and template files keep their keys in file order, so messages and rewrites follow it.
using SceneJson = nlohmann::ordered_json;

enum class SceneFileKind { Scene, Template };

inline constexpr std::string_view kSceneFormat = "lumenkite-scene";
inline constexpr std::string_view kTemplateFormat = "lumenkite-template";
// The format version this reader understands and the writer produces.
inline constexpr std::int64_t kSceneFormatVersion = 1;

std::string_view formatName(SceneFileKind kind);

struct SceneDocument {
    SceneFileKind kind = SceneFileKind::Scene;
    // The file name (or another label) that every message about this document starts with.
    std::string source;
    // A JSON object with the right "format", a supported "version" and an "objects" array.
    SceneJson root;
};

// Parses `text` and checks the top level. A failure (malformed JSON with its byte position, a
// wrong "format" or "version", no "objects" array) leaves nothing to build; the message starts
// with `source`. Never throws.
Result<SceneDocument> parseSceneDocument(std::string_view text, SceneFileKind kind,
                                         std::string source);

} // namespace lk
