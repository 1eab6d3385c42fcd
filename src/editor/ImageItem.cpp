/*
 * Passes pointer events on a map item to whoever set its callbacks, and moves the item while it is
 * dragged. awake must run first: it finds the image that ChangeSprite changes and attaches the
 * listeners. During a drag only the transform follows the pointer; the owner hears of the new
 * place once, when the drag ends.
 */
#include "editor/ImageItem.h"

#include "editor/EditorPointer.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace lumenkite {

void ImageItem::awake() {
    mBg = sceneObject()->getComponent<lk::Image>();
    lk::Transform* own = transform();
    Listen(own, lk::EventKind::PointerClick, &ImageItem::OnClick);
    Listen(own, lk::EventKind::PointerDown, &ImageItem::OnClickDown);
    Listen(own, lk::EventKind::PointerUp, &ImageItem::OnClickUp);
    Listen(own, lk::EventKind::Drag, &ImageItem::OnDrag);
    Listen(own, lk::EventKind::EndDrag, &ImageItem::OnDragEnd);
}

void ImageItem::OnClick(lk::PointerEventData&) {
    Raise(ClickCallBack, this);
}

void ImageItem::OnClickDown(lk::PointerEventData&) {
    Raise(ClickDownCallBack, this);
}

void ImageItem::OnClickUp(lk::PointerEventData&) {
    Raise(ClickUpCallBack, this);
}

void ImageItem::OnDrag(lk::PointerEventData& data) {
    if (!CanDrag) {
        return;
    }
    lk::Vec3 p = EditorPointer::WorldAt(data.position, 0);
    // The limit applies to the item's position, not its edges: a pointer at x 700 leaves it at
    // 594, and part of the picture may reach past the map area.
    p.x = std::clamp(p.x, -kMapHalfWidth, kMapHalfWidth);
    p.y = std::clamp(p.y, -kMapHalfHeight, kMapHalfHeight);
    transform()->setPosition(p);
}

void ImageItem::OnDragEnd(lk::PointerEventData&) {
    if (CanDrag) {
        Raise(DragEndCallBack, this);
    }
}

// Changes only the picture shown; mSpritePath keeps its value, so a caller that needs the two to
// agree sets it as well.
void ImageItem::ChangeSprite(std::shared_ptr<lk::Sprite> newSprite) {
    if (lk::Image* bg = mBg.get()) {
        bg->setSprite(std::move(newSprite));
    }
}

} // namespace lumenkite
