/*
 * Turns a sprite into a single quad: onPopulateMesh takes the object's rectangle, shrinks it if
 * the aspect is to be kept, and pairs it with the sprite's uvs. Setters only mark the graphic
 * dirty; the new quad appears after the next rebuild.
 */
#include "engine/ui/Image.h"

#include "engine/ui/VertexHelper.h"

namespace lk {

void Image::setSprite(std::shared_ptr<Sprite> s) {
    if (s == sprite_) {
        return;
    }
    sprite_ = std::move(s);
    setAllDirty();
}

void Image::setPreserveAspect(bool on) {
    if (on != preserveAspect_) {
        preserveAspect_ = on;
        setVerticesDirty();
    }
}

void Image::setNativeSize() {
    UIRect* r = rectTransform();
    if (!sprite_ || r == nullptr) {
        return;
    }
    // The anchors are brought together first so that the size delta alone sets the size.
    r->setAnchorMax(r->anchorMin());
    r->setSizeDelta({static_cast<float>(sprite_->width()), static_cast<float>(sprite_->height())});
    setAllDirty();
}

Rect Image::spriteUv() const {
    if (!sprite_ || !sprite_->picture() || sprite_->picture()->width <= 0 ||
        sprite_->picture()->height <= 0) {
        return {0, 0, 1, 1};
    }
    auto w = static_cast<float>(sprite_->picture()->width);
    auto h = static_cast<float>(sprite_->picture()->height);
    // In a picture 100 rows high, a sprite at y 10 with height 20 gets v = 1 - 30/100 = 0.7 and a
    // v extent of 0.2.
    PixelRect px = sprite_->rect();
    // Picture rows run top to bottom; uvs run bottom to top.
    return {static_cast<float>(px.x) / w, 1 - static_cast<float>(px.y + px.height) / h,
            static_cast<float>(px.width) / w, static_cast<float>(px.height) / h};
}

void Image::onPopulateMesh(VertexHelper& vh) {
    vh.clear();
    UIRect* rt = rectTransform();
    if (rt == nullptr) {
        return;
    }
    Rect r = rt->rect();
    if (preserveAspect_ && sprite_ && sprite_->width() > 0 && sprite_->height() > 0 &&
        r.width > 0 && r.height > 0) {
        float spriteAspect =
            static_cast<float>(sprite_->width()) / static_cast<float>(sprite_->height());
        // A square sprite in a 200x100 rectangle: 2 > 1, so the width becomes 100 and x moves by
        // 50.
        if (r.width / r.height > spriteAspect) {
            float w = r.height * spriteAspect;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            float h = r.width / spriteAspect;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
    }
    addRectQuad(vh, r, spriteUv());
}

} // namespace lk
