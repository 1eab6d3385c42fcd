#pragma once

#include <CLI/CLI.hpp>

namespace lumenkite {

// `lumenkite run [PROJECT]`: boots a content project and runs its frames.
void addRunCommand(CLI::App& app);

} // namespace lumenkite
