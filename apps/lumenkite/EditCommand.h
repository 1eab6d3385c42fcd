#pragma once

#include <CLI/CLI.hpp>

namespace lumenkite {

// `lumenkite edit [PROJECT]`: the level editor of a content project.
void addEditCommand(CLI::App& app);

} // namespace lumenkite
