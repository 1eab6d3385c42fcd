/*
 * Publishes the settings component as the current instance when it wakes, and turns an option's
 * text into a loader type. awake reads LoaderTypeOverride once, so an override set later does not
 * reach a component that is already awake.
 */
#include "core/ProjectSetting.h"

#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace lumenkite {

void ProjectSetting::awake() {
    instance_ = this;
    if (LoaderTypeOverride) {
        ResLoaderType = *LoaderTypeOverride;
    }
    lk::Player::get().scenes().surviveSceneChanges(*sceneObject());
}

std::optional<ResLoaderType> parseLoaderType(std::string_view name) {
    std::string lower(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<std::pair<std::string_view, ResLoaderType>, 6> kNames{{
        {"editor", ResLoaderType::Editor},
        {"resources", ResLoaderType::Rescources},
        {"rescources", ResLoaderType::Rescources},
        {"bundles", ResLoaderType::Assetbundle},
        {"assetbundle", ResLoaderType::Assetbundle},
        {"addressable", ResLoaderType::Addressable},
    }};
    // "Bundles" is lowered to "bundles" and gives Assetbundle; surrounding spaces are not trimmed.
    for (const auto& [text, type] : kNames) {
        if (lower == text) {
            return type;
        }
    }
    return std::nullopt;
}

} // namespace lumenkite
