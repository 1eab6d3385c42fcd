/*
 * Extracts the asset paths that object templates and sprite atlases mention, chosen by the file's
 * extension. Templates are searched through the whole JSON tree by collectAssetStrings, while
 * atlases are read at one fixed place. Whether a path exists is not checked here.
 */
#include "resources/pack/ReferenceScan.h"

#include <nlohmann/json.hpp>

namespace lumenkite::pack {

namespace {

// Walks with an explicit stack: content files are outside input, nesting depth is theirs.
void collectAssetStrings(const nlohmann::json& root, std::vector<std::string>& out) {
    // The pointers refer into root, which must stay unchanged during the walk. Object keys are not
    // examined, only values. For ["Assets/a", ["Assets/b"]] the inner array waits on the stack
    // below "Assets/a", so a is output before b.
    std::vector<const nlohmann::json*> pending{&root};
    while (!pending.empty()) {
        const nlohmann::json* value = pending.back();
        pending.pop_back();
        if (value->is_string()) {
            const std::string& text = value->get_ref<const std::string&>();
            if (text.starts_with("Assets/")) {
                out.push_back(text);
            }
        } else if (value->is_structured()) {
            // Reversed onto the stack, so they come off in document order.
            std::vector<const nlohmann::json*> children;
            for (const nlohmann::json& child : *value) {
                children.push_back(&child);
            }
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
    }
}

} // namespace

lk::Result<std::vector<std::string>> referencedAssets(std::string_view assetPath,
                                                      std::string_view bytes) {
    const bool isTemplate = assetPath.ends_with(".template");
    const bool isAtlas = assetPath.ends_with(".spriteatlas");
    std::vector<std::string> references;
    if (!isTemplate && !isAtlas) {
        return references;
    }
    // With exceptions turned off, malformed text yields a discarded value, which becomes an error
    // naming the file.
    nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded()) {
        return lk::makeError(std::string(assetPath) + ": not well-formed JSON");
    }
    if (isTemplate) {
        collectAssetStrings(json, references);
        return references;
    }
    // A top level that is not an object is treated like a missing "pictures": no references and no
    // error.
    auto pictures = json.is_object() ? json.find("pictures") : json.end();
    if (pictures == json.end()) {
        return references; // an atlas without pictures refers to nothing
    }
    if (!pictures->is_array()) {
        return lk::makeError(std::string(assetPath) + ": \"pictures\" must be an array");
    }
    for (std::size_t i = 0; i < pictures->size(); ++i) {
        const nlohmann::json& entry = (*pictures)[i];
        auto path = entry.is_object() ? entry.find("path") : entry.end();
        if (path == entry.end() || !path->is_string()) {
            return lk::makeError(std::string(assetPath) + ": pictures[" + std::to_string(i) +
                                 "] needs a \"path\" (text)");
        }
        // Taken as written: unlike template strings, it need not begin with "Assets/".
        references.push_back(path->get<std::string>());
    }
    return references;
}

} // namespace lumenkite::pack
