/*
 * Reads project.json into a ProjectSettings value and checks the type of each member it uses.
 * load() fills in a default first and then lets the JSON member replace it, stopping at the first
 * problem with a message that starts with the file's path. readScriptLimits() does the same for
 * the nested "scripts" object. When load() fails, a command asks loadFailureStatus() for the exit
 * status.
 */
#include "ProjectSettings.h"

#include "CliConventions.h"
#include "engine/app/ProjectIdentity.h"
#include "engine/filesystem/FileIO.h"
#include "engine/text/JsonDocument.h"

#include <nlohmann/json.hpp>

namespace lumenkite {

namespace {

// "scripts": {"watchdogSeconds": 5, "memoryLimitMiB": 256, "fullLibraries": false}; members left
// out keep their defaults.
lk::Result<void> readScriptLimits(const nlohmann::json& json, const std::string& file,
                                  lua::ScriptLimits& out) {
    // Writes into `out` as it goes, so an error can leave some limits already changed. load() then
    // drops the whole settings value, so no caller sees the half-read state.
    auto it = json.find("scripts");
    if (it == json.end()) {
        return {};
    }
    auto bad = [&](const std::string& what) { return lk::makeError(file + ": " + what); };
    if (!it->is_object()) {
        return bad("\"scripts\" must be an object");
    }
    if (auto s = it->find("watchdogSeconds"); s != it->end()) {
        // 0 is accepted and means off; fractions such as 0.5 are accepted too.
        if (!s->is_number() || s->get<double>() < 0 || s->get<double>() > 86400) {
            return bad("\"scripts.watchdogSeconds\" must be a number of seconds from 0 (off) to "
                       "86400");
        }
        out.callSeconds = s->get<double>();
    }
    if (auto m = it->find("memoryLimitMiB"); m != it->end()) {
        // is_number_unsigned() refuses -1 as well as 2.5. The upper bound of 2^20 MiB keeps the
        // shift below in range: it gives at most 2^40 bytes, which fits a 64-bit size_t.
        if (!m->is_number_unsigned() || m->get<std::uint64_t>() > (std::uint64_t{1} << 20)) {
            return bad("\"scripts.memoryLimitMiB\" must be a whole number of MiB from 0 (no "
                       "limit) to 1048576");
        }
        // MiB to bytes: 256 << 20 is 268435456. 0 stays 0, which means no limit.
        out.memoryBytes = static_cast<std::size_t>(m->get<std::uint64_t>()) << 20;
    }
    if (auto f = it->find("fullLibraries"); f != it->end()) {
        if (!f->is_boolean()) {
            return bad("\"scripts.fullLibraries\" must be true or false");
        }
        out.fullLibraries = f->get<bool>();
    }
    return {};
}

} // namespace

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
    // The folder's name stands until a "name" member replaces it.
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
    // The id derived from the folder holds only when the file gives none. Since this id keys the
    // per-user folder, adding or changing "projectId" in a project makes it use a different one.
    settings.projectId = lk::app::derivedProjectId(folder);
    if (auto it = json.find("projectId"); it != json.end()) {
        if (!it->is_string()) {
            return lk::makeError(file.string() + ": \"projectId\" must be a string");
        }
        // projectIdProblem() answers with an empty string for a valid id, otherwise with the text
        // to show.
        if (std::string problem = lk::app::projectIdProblem(it->get_ref<const std::string&>());
            !problem.empty()) {
            return lk::makeError(file.string() + ": \"projectId\": " + problem);
        }
        settings.projectId = it->get<std::string>();
    }
    // A missing or empty list is no error here; the run command is the one that refuses a project
    // without scenes.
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
    if (auto limits = readScriptLimits(json, file.string(), settings.scripts); !limits) {
        return lk::makeError(limits.error());
    }
    if (auto it = json.find("editorAssets"); it != json.end()) {
        if (!it->is_boolean()) {
            return lk::makeError(file.string() + ": \"editorAssets\" must be true or false");
        }
        settings.editorAssets = it->get<bool>();
    }
    return settings;
}

// load() returns only a message, so the status comes from a second look at the disk. A missing
// folder and a missing file both give CannotStart; a file that is there but could not be read or
// parsed gives Failed.
int ProjectSettings::loadFailureStatus(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "ProjectSettings" / "project.json", ec)
               ? cli::Failed
               : cli::CannotStart;
}

} // namespace lumenkite
