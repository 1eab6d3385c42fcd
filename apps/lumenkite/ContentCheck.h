#pragma once
// The checks `lumenkite pack` makes of each content file before building anything, so that a
// broken file is found on the desk rather than on a device: Lua scripts must compile, level
// files must read as levels, other JSON files must parse. Each problem reads "path:line: what"
// (or "path:line:column: what"), the form editors jump to.

#include <string>
#include <string_view>
#include <vector>

namespace lumenkite {

std::vector<std::string> checkContentFile(const std::string& assetPath, std::string_view bytes);

} // namespace lumenkite
