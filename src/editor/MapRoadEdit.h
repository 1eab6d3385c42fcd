#pragma once
// The road editor: start nodes (entrances), path nodes and the level's one end node on the map,
// linked into roads. The designer places nodes with the buttons or, in fast mode, by clicking
// grid cells; links them by holding Left Control over the selected node and releasing it over
// another; drags them (snapping to the grid cell under the pointer when snapping is on) and
// deletes them. Each link is drawn as an arrow.
//
// Every change is one step of the shell's history: the editor keeps the state after the last
// step and records it together with the new state, so undo and redo rebuild the nodes as they
// stood.

#include "editor/LevelData.h"
#include "editor/MapPathNode.h"
#include "editor/MapSubEditor.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"

#include <array>
#include <string>
#include <vector>

namespace lumenkite {

// The step from a node to the next one as saved: the unit vector between them with each
// component snapped on its own (0.5 or more gives 1, less than -0.5 gives -1, else 0); (0, 0)
// for two nodes at the same place.
lk::Vec2 SnapStep(lk::Vec2 from, lk::Vec2 to);

class MapRoadEdit : public MapSubEditor {
    LK_CLASS(MapRoadEdit, MapSubEditor)
public:
    // Every road node stands at this depth (nearer the camera than the grid).
    static constexpr float kNodeDepth = -60;

    lk::Handle<lk::Button> mAddRoad;
    lk::Handle<lk::Button> mOneKeyDelete;
    lk::Handle<lk::Button> mInitRoad;
    lk::Handle<lk::SceneObject> mPathNodeObj;
    lk::Handle<lk::SceneObject> mStartPosObj;
    lk::Handle<lk::SceneObject> mEndPosObj;
    lk::Handle<lk::LineRenderer> mConnectLine;
    lk::Handle<lk::Toggle> mShowRoad;
    lk::Handle<lk::Toggle> mOpenFast;
    lk::Handle<lk::Toggle> mAdjust;
    // Start nodes and path nodes in order of creation; the end node is kept apart.
    std::vector<lk::Handle<MapPathNode>> mPathNodes;
    lk::Handle<MapPathNode> mEndNode;
    lk::Handle<MapPathNode> mCurSelect;
    bool IsConnecting = false;
    std::array<lk::Vec3, 2> mLinePos{};
    bool isFirst = true;
    lk::Vec3 mMouseDownPos;

    void Init(MapDataEdit* mapdata) override;
    void onEnable() override { CanHandle(true); }
    void onDisable() override { CanHandle(false); }
    void update() override;

    void CanHandle(bool can);
    int GetRoadCount() const;
    float GetRoadLength() const;

    void ClickAddPathButton();
    void ClickOneKeyDelete();
    void ClickInitRoad();
    MapPathNode* AddPathNode(lk::Vec3 pos);
    MapPathNode* AddStartNode(lk::Vec3 pos);
    MapPathNode* AddEndNode(lk::Vec3 pos);

    void UpdateData() override;
    bool SaveData() override;
    std::uint32_t Writes() const override { return kLevelRoads; }

    void SelectNode(MapPathNode* node);
    void NodeDragEnd(MapPathNode* node);
    // Moves the node onto the grid cell under the pointer, if there is one.
    void Adjust(MapPathNode* pathnode);
    // Inserts the node under the pointer after the selected one (not a start node, and never
    // so that a road would run in a circle).
    void CheckRoadCanConnect();
    // Fast mode: a path node at the clicked grid cell, at the end of the last road.
    void FastCreatRoadNode();
    void DeleteNode();
    void DrawPathLine();
    void OnIfShowRoad(bool isOn);

    // The selection, or null when none (a destroyed node counts as none).
    MapPathNode* Selected() const;
    // The roads as they would be saved.
    std::vector<std::vector<RoadNode>> Roads() const;

    static void describe(lk::TypeBuilder<MapRoadEdit>& t);

private:
    // The nodes and links as they stand, for undo and redo.
    struct Snapshot {
        static constexpr int kNone = -1;
        static constexpr int kEnd = -2;
        struct Node {
            lk::Vec3 position;
            bool isStart = false;
            int next = kNone; // index into nodes, kEnd or kNone
        };
        std::vector<Node> nodes;
        bool hasEnd = false;
        lk::Vec3 endPosition;
        int endNext = kNone;
        int selected = kNone;
    };
    Snapshot TakeSnapshot() const;
    void Restore(const Snapshot& snapshot);
    // Records the change from the last step's state to the present one.
    void Commit(std::string name);

    MapPathNode* MakeNode(lk::SceneObject* source, lk::Vec3 pos);
    void DestroyAll();
    // The nodes of the road from `start`, stopping before a node seen already.
    std::vector<MapPathNode*> Chain(MapPathNode* start) const;
    bool ShowRoads() const;

    Snapshot lastStep_;
    // Another key went down while Left Control was held: its release is a shortcut's, not a
    // connect.
    bool controlChord_ = false;
};

} // namespace lumenkite
