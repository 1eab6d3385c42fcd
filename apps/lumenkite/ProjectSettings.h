#pragma once
// A content project's settings file, ProjectSettings/project.json.

#include "engine/text/Result.h"
#include "script/bridge/LuaLimits.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumenkite {

struct ProjectSettings {
    std::filesystem::path folder;
    std::string name;                // shown in logs; defaults to the folder's name
    std::string projectId;           // keys the per-user folder (engine/app/ProjectIdentity.h)
    std::vector<std::string> scenes; // scene list: the first is loaded at start-up
    std::string contentServer;       // the content update's server address; empty: none
    // "scripts": the watchdog, memory limit and libraries of the game scripts.
    lumenkite::lua::ScriptLimits scripts;
    // "editorAssets": the Editor back-end loads assets by their project path (Assets/...)
    // straight from the project folder, as `run --editor-assets` does.
    bool editorAssets = false;

    // Reads the settings of the project in `folder`; an error names the file and what is wrong.
    static lk::Result<ProjectSettings> load(const std::filesystem::path& folder);

    // The exit status for a failed load (CliConventions.h): a folder without the settings file
    // is no project, so the command cannot start (2); settings that are there but do not parse
    // or say something wrong are content at fault (1).
    static int loadFailureStatus(const std::filesystem::path& folder);
};

} // namespace lumenkite
