/*
 * Turns the script errors collected during a run into a closing line and an exit status.
 */
#include "ScriptErrorReport.h"

#include "script/bridge/ScriptErrors.h"

#include <cstdio>

namespace lumenkite {

int finishRunAfterScriptErrors(int status) {
    lua::ScriptErrors& errors = lua::ScriptErrors::get();
    errors.flush();
    if (errors.count() == 0) {
        return status;
    }
    // Empties stdout first, so the summary follows the run's earlier output.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", errors.summary().c_str());
    std::fflush(stderr);
    return status == 0 ? 1 : status;
}

} // namespace lumenkite
