#pragma once
// Before a run on bundles: a warning when the per-user bundles (what the loader reads) were
// built from other content than the packaged ones, or for another project, as their pack
// records (PackInfo.json) tell. Stale bundles then show up at once instead of as odd behaviour.

#include <optional>
#include <string>

namespace lumenkite {

// The warning for the running application's bundle folders, or none when they agree (or there
// is nothing to compare).
std::optional<std::string> installedBundlesWarning();

} // namespace lumenkite
