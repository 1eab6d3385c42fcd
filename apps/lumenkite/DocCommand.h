#pragma once
// `lumenkite doc components`: prints generated reference documents.

#include <CLI/CLI.hpp>

namespace lumenkite {

void addDocCommand(CLI::App& app);

} // namespace lumenkite
