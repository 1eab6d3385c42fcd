#pragma once
// Which project a command works on: the folder named on the command line; else the project the
// current folder lies in (it, or the nearest folder above it, holding
// ProjectSettings/project.json); else, outside any project, the demo project of the repository.
// run, pack, edit and update all decide it here.

#include <filesystem>
#include <optional>
#include <string>

namespace lumenkite {

// The nearest folder from `start` upwards that holds ProjectSettings/project.json.
std::optional<std::filesystem::path> findEnclosingProject(const std::filesystem::path& start);

// `given` when it is not empty; else the project the current folder lies in; else the demo.
std::string locateProject(const std::string& given);

// The help text of a command's PROJECT argument.
inline constexpr const char* kProjectArgumentHelp =
    "Content project folder (default: the project the current folder lies in; outside any "
    "project, the demo project)";

} // namespace lumenkite
