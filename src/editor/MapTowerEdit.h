#pragma once
// The tower-bed editor: a palette of the pictures in "Assets/Art/TowerBed/", from which the
// designer presses a cell, drags a new bed onto the map and releases it (optionally snapped to
// a fine grid of fifths inside the map cell under the pointer); placed beds are selected by a
// click, moved by dragging, deleted with Delete and shown or hidden all at once. A bed whose
// picture path contains "lock" is saved as locked.
//
// Every change is one step of the shell's history: the editor keeps the beds as they stood
// after the last step and records them with the new state, so undo and redo rebuild them.

#include "editor/LevelData.h"
#include "editor/MapSubEditor.h"
#include "editor/MapTowerNode.h"
#include "engine/ui/widgets/Toggle.h"

#include <optional>
#include <string>
#include <vector>

namespace lumenkite {

class MapTowerEdit : public MapSubEditor {
    LK_CLASS(MapTowerEdit, MapSubEditor)
public:
    // The fine grid divides a map cell's width into this many steps.
    static constexpr float kFineSteps = 5;

    lk::Handle<MapTowerNode> mTowerDemo;
    lk::Handle<lk::Toggle> mIfShowTower;
    lk::Handle<lk::Toggle> mIfAdjust;
    lk::Handle<lk::SceneObject> mTowerGrid;
    // The placed beds in order of loading and placing.
    std::vector<lk::Handle<MapTowerNode>> mSceneNodes;
    lk::Handle<MapNodeBase> mCurSelect;
    // The bed being dragged out of the palette.
    lk::Handle<lk::SceneObject> mDragNode;
    // The palette cells; none until the palette is built.
    std::optional<std::vector<lk::Handle<MapTowerNode>>> mTowers;
    bool isFirst = true;

    void Init(MapDataEdit* mapdata) override;
    void onEnable() override;
    void onDisable() override { CanHandle(false); }
    void update() override;

    // Beds follow drags and take the pointer only while the tower tab is shown.
    void CanHandle(bool can);
    // Builds the palette once, from the art folder.
    void ScreenTower();
    void IfShowTower(bool isOn);
    void PressDown(MapTowerNode* node);
    void PressUp(MapTowerNode* node);
    void DragEnd(MapTowerNode* node);
    // Snaps the bed to the fine grid of the map cell under the pointer (when snapping is on).
    void CheckAdjust(MapTowerNode* node);
    void SelectNode(MapNodeBase* node);
    void DeleteSelected();

    // A picture saved below the palette's folder while the editor runs (hot reload): the
    // palette, once built, lists the folder again.
    void AssetsChanged(const std::vector<std::string>& assetPaths) override;
    void UpdateData() override;
    bool SaveData() override;
    std::uint32_t Writes() const override { return kLevelSceneNodes; }

    // The placed beds as they would be saved.
    std::vector<SceneNode> Beds() const;
    MapTowerNode* Selected() const;

    static void describe(lk::TypeBuilder<MapTowerEdit>& t);

    // The beds as they stand, for undo and redo.
    struct Snapshot {
        std::vector<SceneNode> beds;
        int selected = -1;
        bool shown = true;
    };
    void Restore(const Snapshot& snapshot);

private:
    Snapshot TakeSnapshot() const;
    // Records the change from the last step's state to the present one.
    void Commit(std::string name);
    // A bed from the template at `bed`'s place, size and picture.
    MapTowerNode* MakeBed(const SceneNode& bed);
    // Sets a placed bed's callbacks.
    void BindBed(MapTowerNode& bed);
    void DestroyAll();
    bool Shown() const;
    lk::SceneObject* Root() const;

    Snapshot lastStep_;
};

} // namespace lumenkite
