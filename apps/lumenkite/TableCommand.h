#pragma once

#include <CLI/CLI.hpp>

namespace lumenkite {

// `lumenkite table build INPUT -o OUTPUT --type T`: a binary table from CSV or JSON records.
// `lumenkite table dump FILE --type T`: a binary table's records as JSON.
void addTableCommand(CLI::App& app);

} // namespace lumenkite
