#pragma once

#include <CLI/CLI.hpp>

namespace lumenkite {

// `lumenkite level fmt FILE [--in-place]`: rewrites a level file in the form the editor saves.
void addLevelCommand(CLI::App& app);

} // namespace lumenkite
