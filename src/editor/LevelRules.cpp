/*
 * Looks for layout mistakes in a level and reports them as warnings without changing the level.
 * StandardLevelRules hands out four independent checks; each reads the level and appends to the
 * problem list it is given, so they share no state. CheckLevelFileName stands apart because it
 * also needs the path the level came from. Findings pass through warn, which takes a place text
 * counted from 1 with the member path counted from 0 beside it.
 */
#include "editor/LevelRules.h"

#include "core/CommonTools.h"
#include "editor/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fmt/format.h>
#include <optional>
#include <string>

namespace lumenkite {

namespace {

using Problems = std::vector<LevelProblem>;

// The arguments run place, then text, while LevelProblem is filled as severity, text, place;
// swapping two strings here would still compile.
void warn(Problems& out, std::string place, std::string text) {
    out.push_back({LevelProblem::Severity::Warning, std::move(text), std::move(place)});
}

std::string point(float x, float y) {
    return fmt::format("({}, {})", x, y);
}

// Zero is accepted; -1 is the first value that warns.
void checkStartSp(const LevelData& level, Problems& out) {
    if (level.mStartSp < 0) {
        warn(out, "start SP (mStartSp)",
             fmt::format("is {}; a level starts with 0 SP or more", level.mStartSp));
    }
}

// Where the end node stands: the last entry of the first road of two or more entries.
std::optional<RoadNode> endNode(const LevelData& level) {
    // Roads with no entry or one entry cannot define an end. With sizes 0, 1 and 3 the third
    // road's last node is taken.
    for (const std::vector<RoadNode>& road : level.mRoad) {
        if (road.size() >= 2) {
            return road.back();
        }
    }
    return std::nullopt;
}

// Gives at most one warning for a road. The road that endNode picked matches itself, so the
// comparison matters for the other roads.
void checkRoadsReachTheEnd(const LevelData& level, Problems& out) {
    const std::optional<RoadNode> end = endNode(level);
    for (std::size_t i = 0; i < level.mRoad.size(); ++i) {
        const std::vector<RoadNode>& road = level.mRoad[i];
        std::string place = fmt::format("road {} (mRoad[{}])", i + 1, i);
        // This test has to come before back() and front() below, which are undefined on an empty
        // vector.
        if (road.empty()) {
            warn(out, place, "has no nodes, so it does not reach the end node");
            continue;
        }
        const RoadNode& last = road.back();
        place += " at " + point(road.front().x, road.front().y);
        if (!end) {
            warn(out, place,
                 "does not reach the end node: the level has none (no road has "
                 "more than its start node)");
        } else if (road.size() == 1) {
            // A lone start node is warned about even when it lies exactly on the end node, because
            // there is no link to walk.
            warn(out, place,
                 fmt::format("is a start node linked to nothing: it does not reach the end node "
                             "at {}",
                             point(end->x, end->y)));
        } else if (last.x != end->x || last.y != end->y) {
            // The coordinates are compared exactly. With the end at (10, 20), a road ending at
            // (10, 20.5) is reported.
            warn(out, place,
                 fmt::format("ends at {}, not at the end node at {}", point(last.x, last.y),
                             point(end->x, end->y)));
        }
    }
}

// Completes the sentence "the level has ...": 0 gives "no roads", 1 gives "only road 1", 3 gives
// "roads 1 to 3".
std::string roadsText(std::size_t roads) {
    if (roads == 0) {
        return "no roads";
    }
    return roads == 1 ? "only road 1" : fmt::format("roads 1 to {}", roads);
}

void checkTurnsAndWaves(const LevelData& level, Problems& out) {
    const std::size_t roads = level.mRoad.size();
    for (std::size_t t = 0; t < level.mMonster.size(); ++t) {
        const MonsterTurn& turn = level.mMonster[t];
        // An empty turn gets this one warning, and the wave loop then has nothing to run over.
        if (turn.mWaveList.empty()) {
            warn(out, fmt::format("turn {} (mMonster[{}])", t + 1, t), "has no waves");
        }
        for (std::size_t w = 0; w < turn.mWaveList.size(); ++w) {
            const std::int32_t road = turn.mWaveList[w].mRoadIndex;
            // Road numbers in waves count from 1. With 3 roads, 1 to 3 pass while 0 and 4 warn;
            // the upper bound alone would let 0 through.
            if (road >= 1 && static_cast<std::size_t>(road) <= roads) {
                continue;
            }
            warn(out,
                 fmt::format("turn {}, wave {} (mMonster[{}].mWaveList[{}])", t + 1, w + 1, t, w),
                 fmt::format("uses road {}, but the level has {}", road, roadsText(roads)));
        }
    }
}

// A null result doubles as the sign that checkItems must skip the item, so test for it before
// formatting the name.
const char* kindName(SceneNodeType type) {
    switch (type) {
    case SceneNodeType::Theme:
        return "theme";
    case SceneNodeType::Plot:
        return "plot";
    case SceneNodeType::DecorateDown:
        return "lower decoration";
    case SceneNodeType::DecorateUp:
        return "upper decoration";
    case SceneNodeType::TowerBed:
        return "tower bed";
    default:
        return nullptr; // kinds the editor neither shows nor saves
    }
}

// "tower bed 2, item 5 (mSceneNodes[4]) at (700, 20)"; other kinds go by their item number.
std::string itemPlace(const SceneNode& item, std::size_t index, std::size_t bedNumber) {
    // bedNumber is read for tower beds only; other kinds may pass 0. The kind must be one that
    // kindName knows.
    std::string what = item.mType == SceneNodeType::TowerBed
                           ? fmt::format("tower bed {}, item {}", bedNumber, index + 1)
                           : fmt::format("{}, item {}", kindName(item.mType), index + 1);
    return fmt::format("{} (mSceneNodes[{}]) at {}", what, index, point(item.x, item.y));
}

void checkItems(const LevelData& level, Problems& out) {
    struct Bed {
        std::size_t index;
        std::size_t number;
    };
    // Holds the beds met so far, in file order, so one pass both numbers them and compares them.
    std::vector<Bed> beds;
    for (std::size_t i = 0; i < level.mSceneNodes.size(); ++i) {
        const SceneNode& item = level.mSceneNodes[i];
        if (kindName(item.mType) == nullptr) {
            continue;
        }
        std::size_t number = 0;
        if (item.mType == SceneNodeType::TowerBed) {
            // Beds have their own count beside the item count: for a plot followed by two beds,
            // the last is tower bed 2, item 3.
            number = beds.size() + 1;
            beds.push_back({i, number});
        }
        // Tests the item's anchor, not its picture. An x of 594 is still inside and 594.5 is
        // outside.
        if (std::fabs(item.x) > kMapHalfWidth || std::fabs(item.y) > kMapHalfHeight) {
            warn(out, itemPlace(item, i, number),
                 fmt::format("is outside the map (x {} to {}, y {} to {})", -kMapHalfWidth,
                             kMapHalfWidth, -kMapHalfHeight, kMapHalfHeight));
        }
        if (item.mType != SceneNodeType::TowerBed) {
            continue;
        }
        // The bound b + 1 leaves out the bed just added, which would otherwise match itself. A
        // pair is reported once, at the later bed.
        for (std::size_t b = 0; b + 1 < beds.size(); ++b) {
            const SceneNode& other = level.mSceneNodes[beds[b].index];
            if (std::fabs(other.x - item.x) < kSameSpotDistance &&
                std::fabs(other.y - item.y) < kSameSpotDistance) {
                warn(out, itemPlace(item, i, number),
                     fmt::format("stands on the same spot as tower bed {}, item {}", beds[b].number,
                                 beds[b].index + 1));
                // One match is enough: three beds on one spot give two warnings, both naming the
                // first bed.
                break;
            }
        }
    }
}

// Fewer than 10 digits means 999999999 at most, so std::stoi on an accepted text cannot overflow a
// 32-bit int.
bool isNumber(const std::string& text) {
    return !text.empty() && text.size() < 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::vector<LevelCheckRule> StandardLevelRules() {
    return {checkStartSp, checkRoadsReachTheEnd, checkTurnsAndWaves, checkItems};
}

// Returns at most one warning, as each later comparison makes sense only when the earlier one
// passed.
std::vector<LevelProblem> CheckLevelFileName(const std::filesystem::path& file,
                                             const LevelData& level) {
    Problems out;
    const int id = level.mLevelId;
    if (id < 1) {
        warn(out, "level number (mLevelId)", fmt::format("is {}; levels are numbered from 1", id));
        return out;
    }
    const std::string stem = file.stem().string();
    // A path without a parent gives an empty folder name, which isNumber rejects, so the folder is
    // then not judged.
    const std::string folder = file.parent_path().filename().string();
    if (file.extension() != ".json" || !isNumber(stem)) {
        return out; // not named as a level file: nothing to compare
    }
    if (std::stoi(stem) != id) {
        warn(out, "level number (mLevelId)",
             fmt::format("is {}, but the file is named {}: the editor opens it as level {} "
                         "and saves it as {}",
                         id, file.filename().string(), stem, LevelFile::RelativePath(id)));
    } else if (isNumber(folder) && folder + "/" != CommonTools::LevelFolder(id)) {
        // Only folders named by a number are compared, and the slash is added because
        // LevelFolder's result ends in one. Level 150 in "200" passes.
        warn(out, "level number (mLevelId)",
             fmt::format("is {}, which belongs in the folder {}, not {}/: the editor and the "
                         "game look for it at {}",
                         id, CommonTools::LevelFolder(id), folder, LevelFile::RelativePath(id)));
    }
    return out;
}

} // namespace lumenkite
