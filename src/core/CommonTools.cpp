/*
 * Turns a level number into the name of the folder that holds its group of 200 levels.
 */
#include "core/CommonTools.h"

#include <cstdint>

namespace lumenkite {

std::string CommonTools::LevelFolder(int level) {
    constexpr std::int64_t kGroup = 200;
    // Integer division drops the remainder: level 399 gives 1 * 200 + 200 = 400, level 400 gives
    // 600.
    const std::int64_t folder = (static_cast<std::int64_t>(level) / kGroup) * kGroup + kGroup;
    return std::to_string(folder) + "/";
}

} // namespace lumenkite
