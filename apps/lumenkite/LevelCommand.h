#pragma once

#include <CLI/CLI.hpp>

namespace lumenkite {

// `lumenkite level fmt FILE [--in-place]`: rewrites a level file in the form the editor saves.
// `lumenkite level check FILE...`: the level rules (editor/LevelRules.h) on files and folders.
void addLevelCommand(CLI::App& app);

} // namespace lumenkite
