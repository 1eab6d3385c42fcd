#pragma once
// How a run ends after script failures: every failure was logged (repeats collapsed) while the
// run went on; at the end the owed repeat lines are written and, when any script failed, the
// last line says how many and which came first, and the run exits with status 1.

namespace lumenkite {

// Writes the closing lines of a run and gives its exit status: `status` when no script failed,
// else 1 (after the line "N script error(s); first: FILE:LINE: message" on stderr).
int finishRunAfterScriptErrors(int status);

} // namespace lumenkite
