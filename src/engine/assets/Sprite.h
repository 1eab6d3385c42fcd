#pragma once
// A sprite: a rectangle of a decoded picture with a pivot. A picture file (.png .jpg .jpeg)
// loads as a sprite covering the whole picture; an atlas's sprites share its pictures.

#include "engine/assets/Asset.h"
#include "engine/assets/Picture.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeOf.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lk {

// A rectangle in picture pixels; x to the right and y downwards from the top-left corner, as
// the rows of picture files are stored.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

class Sprite : public Asset {
    LK_CLASS(Sprite, Asset)
public:
    Sprite() = default;
    // The whole picture, pivot in the middle.
    Sprite(std::string assetPath, std::shared_ptr<const Picture> picture);
    // A rectangle of `picture` (which must lie inside it), for atlases.
    Sprite(std::string name, std::string assetPath, std::shared_ptr<const Picture> picture,
           PixelRect rect, Vec2 pivot);

    int width() const { return rect_.width; }
    int height() const { return rect_.height; }
    PixelRect rect() const { return rect_; }
    // Relative to the rectangle: (0, 0) its top-left corner, (1, 1) its bottom-right one.
    Vec2 pivot() const { return pivot_; }
    // The picture the rectangle is taken from; null once released.
    const std::shared_ptr<const Picture>& picture() const { return picture_; }

    // The picture file changed on disk (hot reload): every image showing this sprite shows the
    // new picture from the next frame.
    void replaceContent(const Sprite& fresh) {
        picture_ = fresh.picture_;
        rect_ = fresh.rect_;
        pivot_ = fresh.pivot_;
    }

    // The rectangle's RGBA8 pixels, rows from top to bottom.
    std::vector<std::uint8_t> pixels() const;
    // One pixel of the rectangle (RGBA); {0, 0, 0, 0} outside it.
    std::array<std::uint8_t, 4> pixel(int x, int y) const;

protected:
    void releaseContent() override;

private:
    std::shared_ptr<const Picture> picture_;
    PixelRect rect_;
    Vec2 pivot_{0.5f, 0.5f};
};

} // namespace lk
