/*
 * Shows one grid cell's picture, tints it when selected and passes on its clicks. awake must run
 * first, because ChangeBg and SetSelect fall back on the picture and colour it records.
 */
#include "editor/MapBgNode.h"

#include "engine/scene/SceneObject.h"

namespace lumenkite {

void MapBgNode::awake() {
    Listen(transform(), lk::EventKind::PointerClick, &MapBgNode::OnClick);
    if (lk::Image* bg = mBg.get()) {
        mOrialColor = bg->color();
        mOrialSprite = bg->sprite();
    }
}

void MapBgNode::Init() {
    sceneObject()->setName(std::to_string(mIndex));
}

void MapBgNode::OnClick(lk::PointerEventData&) {
    if (CanSelect) {
        Raise(OnClickCallBack, this);
    }
}

void MapBgNode::ChangeBg(std::shared_ptr<lk::Sprite> newSprite) {
    lk::Image* bg = mBg.get();
    if (bg == nullptr) {
        return;
    }
    lk::Color c = bg->color();
    if (newSprite) {
        bg->setSprite(std::move(newSprite));
        c.a = 1;
    } else {
        // ChangeBg does not overwrite mOrialSprite, so clearing returns to the picture awake
        // found.
        bg->setSprite(mOrialSprite);
        c.a = 0.2f;
    }
    bg->setColor(c);
    mOrialColor = c;
}

void MapBgNode::SetSelect(bool isSelect) {
    lk::Image* bg = mBg.get();
    if (bg == nullptr) {
        return;
    }
    if (isSelect) {
        lk::Color yellow = lk::Color::yellow();
        // Keeping the remembered alpha leaves a cleared cell faint while selected.
        yellow.a = mOrialColor.a;
        bg->setColor(yellow);
    } else {
        bg->setColor(mOrialColor);
    }
}

} // namespace lumenkite
