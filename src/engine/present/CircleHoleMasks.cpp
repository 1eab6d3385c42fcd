/*
 * Builds and caches one alpha mask per owner. maskFor() reuses an owner's picture while its shape
 * is unchanged and marks the entry as used; endFrame() drops unmarked entries and clears the
 * marks, so it belongs after all of a frame's maskFor() calls.
 */
#include "engine/present/CircleHoleMasks.h"

#include <algorithm>
#include <cmath>

namespace lk {

namespace {

// The largest side of a mask picture; a larger rectangle is sampled more coarsely.
constexpr int kMaxSide = 4096;

std::shared_ptr<const Picture> makeMask(const CircleHoleMasks::Shape& s) {
    const Vec2 across = s.corners[1] - s.corners[0];
    const Vec2 down = s.corners[2] - s.corners[0];
    auto side = [](float length) {
        // At least 1, so an empty rectangle still gives a valid picture and no division by zero
        // below.
        return std::clamp(static_cast<int>(std::lround(length)), 1, kMaxSide);
    };
    auto picture = std::make_shared<Picture>();
    picture->width = side(across.length());
    picture->height = side(down.length());
    picture->rgba.assign(static_cast<std::size_t>(picture->width) *
                             static_cast<std::size_t>(picture->height) * 4,
                         255);
    for (int y = 0; y < picture->height; ++y) {
        const Vec2 row = s.corners[0] + down * ((static_cast<float>(y) + 0.5f) /
                                                static_cast<float>(picture->height));
        for (int x = 0; x < picture->width; ++x) {
            const Vec2 at = row + across * ((static_cast<float>(x) + 0.5f) /
                                            static_cast<float>(picture->width));
            // Coverage: 0 well inside the circle, 1 well outside, linear across its edge pixel.
            const float coverage =
                std::clamp((at - s.centre).length() - s.radius + 0.5f, 0.0f, 1.0f);
            const std::size_t alpha = (static_cast<std::size_t>(y) * picture->width + x) * 4 + 3;
            // With radius 10, a pixel centre at distance 9.5 gets alpha 0, one at 10 gets 127.5
            // rounded to 128, and one at 10.5 gets 255.
            picture->rgba[alpha] = static_cast<std::uint8_t>(std::lround(coverage * 255));
        }
    }
    return picture;
}

} // namespace

std::shared_ptr<const Picture> CircleHoleMasks::maskFor(const void* owner, const Shape& shape) {
    // The owner is only a key and is never dereferenced. A new entry has no picture, so one is
    // made even if the shape equals a default Shape.
    Entry& entry = entries_[owner];
    if (!entry.picture || !(entry.shape == shape)) {
        entry.shape = shape;
        entry.picture = makeMask(shape);
    }
    entry.used = true;
    return entry.picture;
}

void CircleHoleMasks::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            it = entries_.erase(it);
        }
    }
}

} // namespace lk
