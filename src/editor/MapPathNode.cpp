/*
 * Turns pointer events on a road node into callbacks for its owner, moves the node while it is
 * dragged, and draws the arrow to its next node.
 */
#include "editor/MapPathNode.h"

#include "editor/EditorPointer.h"
#include "engine/scene/SceneObject.h"

namespace lumenkite {

void MapPathNode::awake() {
    linePos[1] = transform()->position();
    lk::Transform* picture = PictureTransform();
    Listen(picture, lk::EventKind::PointerClick, &MapPathNode::SelectRoadNode);
    Listen(picture, lk::EventKind::Drag, &MapPathNode::DragRoadNode);
    Listen(picture, lk::EventKind::EndDrag, &MapPathNode::DragEnd);
}

void MapPathNode::SelectRoadNode(lk::PointerEventData&) {
    Raise(OnClickNode, this);
}

// Only moves the node; the owner hears of it once, from DragEnd, and not for each movement.
void MapPathNode::DragRoadNode(lk::PointerEventData& data) {
    transform()->setPosition(EditorPointer::WorldAt(data.position, transform()->position().z));
}

void MapPathNode::DragEnd(lk::PointerEventData&) {
    Raise(OnDragEnd, this);
}

void MapPathNode::DrawArrow() {
    lk::LineRenderer* line = mLine.get();
    if (line == nullptr) {
        return;
    }
    MapPathNode* next = Next();
    // Set before the early return, so an arrow drawn earlier disappears once the link is gone.
    line->setEnabled(next != nullptr);
    if (next == nullptr) {
        return;
    }
    linePos[0] = transform()->position();
    linePos[1] = next->transform()->position();
    line->startWidth = 5;
    line->endWidth = 3;
    line->setPositions(linePos);
}

} // namespace lumenkite
