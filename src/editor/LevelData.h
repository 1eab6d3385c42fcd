#pragma once
// The level record and the value records it is made of. Their fields, in this order and under
// these names, are the members of the level file (LevelFile.h); the JSON form comes from the
// descriptions below through Tools::Serialize / Tools::Deserialization.

#include "engine/reflect/TypeOf.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumenkite {

// Kinds of map item, stored as their integer values. No kind is 0; a file may hold values
// outside this list, which are kept as read.
enum class SceneNodeType : std::int32_t {
    None = 1,
    Theme = 2,
    Plot = 3,
    DecorateDown = 4,
    TowerBed = 5,
    DecorateUp = 6,
};

// One node of an enemy road: its position and the step towards the next node, each component
// snapped to -1, 0 or 1 ((0, 0) on a road's last node).
struct RoadNode {
    LK_RECORD(RoadNode)
    float x = 0;
    float y = 0;
    float dricx = 0;
    float dricy = 0;

    static void describe(lk::TypeBuilder<RoadNode>& t) {
        t.field("x", &RoadNode::x)
            .field("y", &RoadNode::y)
            .field("dricx", &RoadNode::dricx)
            .field("dricy", &RoadNode::dricy);
    }
};

struct MonsterWave {
    LK_RECORD(MonsterWave)
    std::int32_t mIndex = 0;
    std::int32_t mRoadIndex = 0;
    std::optional<std::string> mMonsterId; // free text; a file may hold null
    std::int32_t mMonsterNum = 0;
    std::int32_t mMonsterBlood = 0;
    float mEnterInter = 0;
    float mMonsterInter = 0;
    std::int32_t mAward = 0;

    static void describe(lk::TypeBuilder<MonsterWave>& t) {
        t.field("mIndex", &MonsterWave::mIndex)
            .field("mRoadIndex", &MonsterWave::mRoadIndex)
            .field("mMonsterId", &MonsterWave::mMonsterId)
            .field("mMonsterNum", &MonsterWave::mMonsterNum)
            .field("mMonsterBlood", &MonsterWave::mMonsterBlood)
            .field("mEnterInter", &MonsterWave::mEnterInter)
            .field("mMonsterInter", &MonsterWave::mMonsterInter)
            .field("mAward", &MonsterWave::mAward);
    }
};

struct MonsterTurn {
    LK_RECORD(MonsterTurn)
    std::int32_t mAward = 0;
    std::vector<MonsterWave> mWaveList;

    static void describe(lk::TypeBuilder<MonsterTurn>& t) {
        t.field("mAward", &MonsterTurn::mAward).field("mWaveList", &MonsterTurn::mWaveList);
    }
};

// An item placed on the map: theme picture, plot, decoration or tower bed.
struct SceneNode {
    LK_RECORD(SceneNode)
    std::string assetPath; // "Assets/..." with forward slashes and the file extension
    SceneNodeType mType = SceneNodeType::None;
    float x = 0;
    float y = 0;
    float width = 0;
    float hight = 0;
    bool isLock = false; // tower beds whose picture path contains "lock"

    static void describe(lk::TypeBuilder<SceneNode>& t) {
        t.field("assetPath", &SceneNode::assetPath)
            .field("mType", &SceneNode::mType)
            .field("x", &SceneNode::x)
            .field("y", &SceneNode::y)
            .field("width", &SceneNode::width)
            .field("hight", &SceneNode::hight)
            .field("isLock", &SceneNode::isLock);
    }
};

// A level. Lists read as empty when the file lacks them or holds null, and are always written
// as arrays.
struct LevelData {
    LK_RECORD(LevelData)
    std::int32_t mLevelId = 0;
    std::int32_t mStartSp = 0;
    std::vector<std::vector<RoadNode>> mRoad; // one chain of nodes per road, start node first
    std::vector<MonsterTurn> mMonster;        // turns in playing order
    std::vector<SceneNode> mSceneNodes;       // scenery items first, then tower beds

    static void describe(lk::TypeBuilder<LevelData>& t) {
        t.field("mLevelId", &LevelData::mLevelId)
            .field("mStartSp", &LevelData::mStartSp)
            .field("mRoad", &LevelData::mRoad)
            .field("mMonster", &LevelData::mMonster)
            .field("mSceneNodes", &LevelData::mSceneNodes);
    }
};

} // namespace lumenkite
