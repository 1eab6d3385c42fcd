#pragma once
// The rules every level is held to, by the editor before each save and by `lumenkite level
// check`: mistakes the editor lets a designer make that the game would trip over. Each finding
// is a warning, so the editor still saves what was laid out and shows what to mend.
//
// - the start SP is below 0;
// - a road does not reach the end node (the node the first road of two or more nodes ends at,
//   which is where the editor puts the end node when it reads the file);
// - a turn has no waves; a wave names a road number the level has no road for;
// - a map item stands outside the map; two tower beds stand on one spot.
//
// Places count from 1, as the editor and the game do (road 2, turn 1 wave 3, tower bed 2,
// item 5); the member path in brackets counts from 0, as JSON does ("mSceneNodes[4]").

#include "editor/LevelCheck.h"

#include <filesystem>
#include <vector>

namespace lumenkite {

// Half the map's size in map units: item anchors beyond it are off the map.
inline constexpr float kMapHalfWidth = 594;
inline constexpr float kMapHalfHeight = 960;

// Tower beds closer than this on both axes stand on one spot.
inline constexpr float kSameSpotDistance = 1;

// All the rules above, in the order of the level file's members.
std::vector<LevelCheckRule> StandardLevelRules();

// For a level read from a file (the editor names its files itself): a level number below 1, a
// file named "<n>.json" that holds another level (the editor would read it as level n and save
// it under the level it holds), and a level in another number folder than its own ("200/" for
// 1 to 199), where neither the editor nor the game looks for it.
std::vector<LevelProblem> CheckLevelFileName(const std::filesystem::path& file,
                                             const LevelData& level);

} // namespace lumenkite
