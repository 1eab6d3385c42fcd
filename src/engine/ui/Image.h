#pragma once
// A graphic that shows a sprite (or a plain coloured rectangle without one), tinted by its
// colour.

#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace lk {

class Image : public MaskableGraphic {
    LK_CLASS(Image, MaskableGraphic)
public:
    Image() = default;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> s);

    // Shrinks the drawn quad inside the rectangle to the sprite's proportions, centred.
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on);

    // Sizes the rectangle to the sprite's size in pixels; nothing without a sprite.
    void setNativeSize();

    static void describe(TypeBuilder<Image>& t) {
        t.field("sprite", &Image::sprite_).field("preserveAspect", &Image::preserveAspect_);
    }

protected:
    void onPopulateMesh(VertexHelper& vh) override;

private:
    // The sprite's rectangle in its picture as uvs (0, 0 bottom-left); the unit square without
    // a picture.
    Rect spriteUv() const;

    std::shared_ptr<Sprite> sprite_;
    bool preserveAspect_ = false;
};

} // namespace lk
