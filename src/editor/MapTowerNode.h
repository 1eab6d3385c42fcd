#pragma once
// A tower bed on the map, or a cell of the tower-bed palette.

#include "editor/LevelData.h"
#include "editor/MapNodeBase.h"

#include <string>

namespace lumenkite {

class MapTowerNode : public MapNodeBase {
    LK_CLASS(MapTowerNode, MapNodeBase)
public:
    bool IsLock = false; // not used: a bed's lock flag comes from its path when saving
    // Whether the bed follows a drag.
    bool CanDrag = false;
    std::function<void(MapNodeBase*)> OnClickNode;
    std::function<void(MapTowerNode*)> OnPressDown;
    std::function<void(MapTowerNode*)> OnPressUp;
    std::function<void(MapTowerNode*)> OnDragEnd;
    std::string mSpritePath;
    SceneNodeType mType = SceneNodeType::TowerBed;

    void awake() override;
    void SelectNode(lk::PointerEventData& data);
    void PressDown(lk::PointerEventData& data);
    void PressUp(lk::PointerEventData& data);
    // Follows the pointer at depth 0, without limits, when CanDrag.
    void DragNode(lk::PointerEventData& data);
    void DragEnd(lk::PointerEventData& data);

    static void describe(lk::TypeBuilder<MapTowerNode>& t) {
        t.field("IsLock", &MapTowerNode::IsLock)
            .field("CanDrag", &MapTowerNode::CanDrag)
            .field("mSpritePath", &MapTowerNode::mSpritePath)
            .field("mType", &MapTowerNode::mType);
    }
};

} // namespace lumenkite
