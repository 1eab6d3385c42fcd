#pragma once
// Helpers shared by the game code and its scripts.

#include <string>

namespace lumenkite {

class CommonTools {
public:
    CommonTools() = delete;

    // Level files are grouped by 200: levels 0 to 199 lie in "200/", 200 to 399 in "400/", ...
    // Computed in 64 bits, so the largest levels get their folder instead of an overflow.
    static std::string LevelFolder(int level);
};

} // namespace lumenkite
