#pragma once
// Hot reload of the game's scripts while it runs (`lumenkite run --watch`).
//
// Every module in package.loaded whose asset path changed (or, for the resources back-end,
// whose file name did) is dropped and required again through the resource manager, the entry
// script last; the host then reads Update, LateUpdate, FixedUpdate and OnApplicationPause again
// and, when every changed module loaded, calls the script global OnReload(changedPaths) if
// there is one. A module that fails to
// load again (a syntax error, an error at its top level) is reported like every script failure
// (error overlay, log) and keeps its old value in package.loaded, so the old code goes on.

#include "script/LuaMgr.h"

#include <string>
#include <vector>

namespace lumenkite {

struct ScriptReloadResult {
    std::vector<std::string> reloaded; // module names required again
    std::vector<std::string> failed;   // modules that kept their old code
};

// `changedPaths`: asset paths ("Assets/…") of the files that changed, scripts or not.
ScriptReloadResult reloadScripts(LuaMgr& host, const std::vector<std::string>& changedPaths);

} // namespace lumenkite
