#include "ProjectSettings.h"

#include "engine/filesystem/FileIO.h"
#include "engine/text/JsonDocument.h"

#include <nlohmann/json.hpp>

namespace lumenkite {

lk::Result<ProjectSettings> ProjectSettings::load(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return lk::makeError("no project folder at " + folder.string());
    }
    std::filesystem::path file = folder / "ProjectSettings" / "project.json";
    auto text = lk::fs::readFile(file);
    if (!text) {
        return lk::makeError(file.string() + ": " + text.error() +
                             " (a content project needs ProjectSettings/project.json)");
    }
    lk::Result<nlohmann::json> parsed = lk::parseJsonDocument(*text, file.string());
    if (!parsed) {
        return lk::makeError(parsed.error());
    }
    const nlohmann::json& json = *parsed;
    if (!json.is_object()) {
        return lk::makeError(file.string() + ": not a JSON object");
    }
    ProjectSettings settings;
    settings.folder = folder;
    settings.name = folder.filename().string();
    if (auto it = json.find("name"); it != json.end()) {
        if (!it->is_string()) {
            return lk::makeError(file.string() + ": \"name\" must be a string");
        }
        settings.name = it->get<std::string>();
    }
    if (auto it = json.find("contentServer"); it != json.end()) {
        if (!it->is_string()) {
            return lk::makeError(
                file.string() +
                ": \"contentServer\" must be a string (an http:// or https:// URL)");
        }
        settings.contentServer = it->get<std::string>();
    }
    if (auto it = json.find("scenes"); it != json.end()) {
        if (!it->is_array()) {
            return lk::makeError(file.string() + ": \"scenes\" must be an array of scene names");
        }
        for (const auto& s : *it) {
            if (!s.is_string()) {
                return lk::makeError(file.string() +
                                     ": \"scenes\" must be an array of scene names");
            }
            settings.scenes.push_back(s.get<std::string>());
        }
    }
    return settings;
}

} // namespace lumenkite
