#pragma once

#include <CLI/CLI.hpp>

namespace lumenkite {

// `lumenkite pack [PROJECT]`: builds the project's asset bundles, manifest and version record.
void addPackCommand(CLI::App& app);

} // namespace lumenkite
