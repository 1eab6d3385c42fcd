/*
 * Turns pointer events on a tower bed's picture into callbacks. awake ties each picture event to
 * one handler, and the handlers pass the node itself to whoever set the matching callback.
 * Dragging moves the node and reports its end only while CanDrag is set; clicks and presses are
 * reported either way.
 */
#include "editor/MapTowerNode.h"

#include "editor/EditorPointer.h"

namespace lumenkite {

void MapTowerNode::awake() {
    lk::Transform* picture = PictureTransform();
    Listen(picture, lk::EventKind::PointerClick, &MapTowerNode::SelectNode);
    Listen(picture, lk::EventKind::Drag, &MapTowerNode::DragNode);
    Listen(picture, lk::EventKind::EndDrag, &MapTowerNode::DragEnd);
    Listen(picture, lk::EventKind::PointerDown, &MapTowerNode::PressDown);
    Listen(picture, lk::EventKind::PointerUp, &MapTowerNode::PressUp);
}

void MapTowerNode::SelectNode(lk::PointerEventData&) {
    Raise(OnClickNode, this);
}

void MapTowerNode::PressDown(lk::PointerEventData&) {
    Raise(OnPressDown, this);
}

void MapTowerNode::PressUp(lk::PointerEventData&) {
    Raise(OnPressUp, this);
}

void MapTowerNode::DragNode(lk::PointerEventData& data) {
    if (CanDrag) {
        transform()->setPosition(EditorPointer::WorldAt(data.position, 0));
    }
}

void MapTowerNode::DragEnd(lk::PointerEventData&) {
    if (CanDrag) {
        Raise(OnDragEnd, this);
    }
}

} // namespace lumenkite
