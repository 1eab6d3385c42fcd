#pragma once

#include <CLI/CLI.hpp>

namespace lumenkite {

// `lumenkite update [PROJECT]`: brings the per-user bundle folder up to date from the content
// server, through the ABUpdater component (docs/content-update.md).
void addUpdateCommand(CLI::App& app);

} // namespace lumenkite
