#pragma once
// The level rules (editor/LevelRules.h) as the command line reports them, one line per problem
// that a content pipeline can read:
//   FILE: warning: PLACE: WHAT     a rule's finding ("road 2 (mRoad[1]) at (540, 300): ...")
//   FILE: error: WHAT              a file that cannot be read or is no level
// `lumenkite level check` prints them; `lumenkite pack` lists the warnings and packs anyway.

#include "editor/LevelData.h"
#include "engine/text/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumenkite {

// The rules' findings for `level`, read from `file` (shown as `shown`).
std::vector<std::string> levelRuleLines(const std::string& shown, const std::filesystem::path& file,
                                        const LevelData& level);

// Reads and checks one level file: its problem lines, empty when it is clean.
std::vector<std::string> checkLevelFile(const std::filesystem::path& file);

// The files the arguments name, a folder standing for every "*.json" file under it (sorted).
// An argument that names nothing is an error.
lk::Result<std::vector<std::filesystem::path>>
levelFilesIn(const std::vector<std::string>& arguments);

} // namespace lumenkite
