/*
 * Gives access to the pixels of a rectangle within a shared picture, either as one packed copy or
 * one at a time. Coordinates from callers are relative to the rectangle and are shifted by its
 * corner to reach the picture. Both readers rely on the rectangle lying inside the picture, and
 * both cope with a picture that is absent or released.
 */
#include "engine/assets/Sprite.h"

#include <cstring>
#include <filesystem>

namespace lk {

Sprite::Sprite(std::string assetPath, std::shared_ptr<const Picture> picture)
    : Asset(std::move(assetPath)), picture_(std::move(picture)) {
    // The parameter of the same name has been moved from, so the path is read back from the base
    // class.
    setName(std::filesystem::path(this->assetPath()).stem().string());
    if (picture_) {
        rect_ = {0, 0, picture_->width, picture_->height};
    }
}

Sprite::Sprite(std::string name, std::string assetPath, std::shared_ptr<const Picture> picture,
               PixelRect rect, Vec2 pivot)
    : Asset(std::move(assetPath)), picture_(std::move(picture)), rect_(rect), pivot_(pivot) {
    setName(std::move(name));
}

std::vector<std::uint8_t> Sprite::pixels() const {
    std::vector<std::uint8_t> out;
    if (!picture_ || rect_.width <= 0 || rect_.height <= 0) {
        return out;
    }
    const auto rowBytes = static_cast<std::size_t>(rect_.width) * 4;
    const auto pictureRow = static_cast<std::size_t>(picture_->width) * 4;
    out.resize(rowBytes * static_cast<std::size_t>(rect_.height));
    // Rows are apart by the picture's width, not the rectangle's. In a 100-pixel-wide picture, a
    // rectangle at (10, 5) starts at byte 400 * 5 + 40 = 2040.
    for (int y = 0; y < rect_.height; ++y) {
        const std::uint8_t* src = picture_->rgba.data() +
                                  pictureRow * static_cast<std::size_t>(rect_.y + y) +
                                  static_cast<std::size_t>(rect_.x) * 4;
        std::memcpy(out.data() + rowBytes * static_cast<std::size_t>(y), src, rowBytes);
    }
    return out;
}

std::array<std::uint8_t, 4> Sprite::pixel(int x, int y) const {
    if (!picture_ || x < 0 || y < 0 || x >= rect_.width || y >= rect_.height) {
        return {0, 0, 0, 0};
    }
    std::size_t at =
        (static_cast<std::size_t>(rect_.y + y) * static_cast<std::size_t>(picture_->width) +
         static_cast<std::size_t>(rect_.x + x)) *
        4;
    return {picture_->rgba[at], picture_->rgba[at + 1], picture_->rgba[at + 2],
            picture_->rgba[at + 3]};
}

// Drops this sprite's share of the picture; other sprites using it keep it. Clearing the rectangle
// makes width and height report 0.
void Sprite::releaseContent() {
    picture_.reset();
    rect_ = {};
}

} // namespace lk
