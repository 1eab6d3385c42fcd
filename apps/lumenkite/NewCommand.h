#pragma once
// `lumenkite new DIR [--name NAME]`: writes a minimal project that runs at once.

#include <CLI/CLI.hpp>

namespace lumenkite {

void addNewCommand(CLI::App& app);

} // namespace lumenkite
