#pragma once
// A node of an enemy road on the map: a start node (an entrance), a path node, or the level's
// end node. It links to the next node of its road and draws the arrow to it.

#include "editor/MapNodeBase.h"
#include "engine/render/LineRenderer.h"

#include <array>

namespace lumenkite {

class MapPathNode : public MapNodeBase {
    LK_CLASS(MapPathNode, MapNodeBase)
public:
    bool isStart = false;
    bool isEnd = false;
    // The next node of the road; absent at a road's end (a destroyed node reads as absent).
    lk::Handle<MapPathNode> mNext;
    // Draws the arrow to the next node; may be unset.
    lk::Handle<lk::LineRenderer> mLine;
    std::function<void(MapPathNode*)> OnClickNode;
    std::function<void(MapPathNode*)> OnDragEnd;
    // The arrow's two points, reused every frame.
    std::array<lk::Vec3, 2> linePos{};

    void awake() override;

    void SelectRoadNode(lk::PointerEventData& data);
    // Follows the pointer, keeping the node's own depth.
    void DragRoadNode(lk::PointerEventData& data);
    void DragEnd(lk::PointerEventData& data);
    // Shows the arrow to the next node (start width 5, end width 3), or hides it when there is
    // none.
    void DrawArrow();

    // The next node, or null when it is absent or being destroyed.
    MapPathNode* Next() const {
        MapPathNode* next = mNext.get();
        return next != nullptr && !next->isDestroying() ? next : nullptr;
    }

    static void describe(lk::TypeBuilder<MapPathNode>& t) {
        t.field("isStart", &MapPathNode::isStart)
            .field("isEnd", &MapPathNode::isEnd)
            .field("mNext", &MapPathNode::mNext)
            .field("mLine", &MapPathNode::mLine);
    }
};

} // namespace lumenkite
