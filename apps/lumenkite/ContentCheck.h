#pragma once
// The checks `lumenkite pack` makes of each content file before building anything, so that a
// broken file is found on the desk rather than on a device: Lua scripts must compile, level
// files must read as levels, other JSON files must parse. Each problem reads "path:line: what"
// (or "path:line:column: what"), the form editors jump to.
//
// A level that reads is also held to the level rules (LevelChecks.h). What they find is only a
// warning: the editor saves such levels too, and a half-made level should not stop a build of
// the rest; `lumenkite level check` is the gate for levels.

#include <string>
#include <string_view>
#include <vector>

namespace lumenkite {

// The problems that stop the pack; the level rules' findings are appended to `warnings` when
// it is given.
std::vector<std::string> checkContentFile(const std::string& assetPath, std::string_view bytes,
                                          std::vector<std::string>* warnings = nullptr);

} // namespace lumenkite
