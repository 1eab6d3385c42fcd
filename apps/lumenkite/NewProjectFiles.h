#pragma once
// The files of a new project (`lumenkite new`), as text with the project's name and id filled
// in. docs/getting-started.md explains each of them.

#include <string>
#include <utility>
#include <vector>

namespace lumenkite {

struct NewProjectFile {
    std::string path; // relative to the project folder, forward slashes
    std::string text;
};

std::vector<NewProjectFile> newProjectFiles(const std::string& name, const std::string& projectId);

} // namespace lumenkite
