#pragma once
// The coverage pictures of the circle-hole material (shaders::kCircleHole): for one graphic, a
// white picture over its rectangle, opaque except inside the circle, with a one-pixel soft edge.
// The draw list textures the graphic with it, so the software target and the window draw the
// hole the same way. A picture is made again only when the rectangle or the circle changes.

#include "engine/assets/Picture.h"
#include "engine/math/Vector.h"

#include <array>
#include <memory>
#include <unordered_map>

namespace lk {

class CircleHoleMasks {
public:
    // Pixels, top-left origin, y down: the rectangle's corners (top-left, top-right,
    // bottom-left) and the circle. `owner` keys the cache (the graphic drawn).
    struct Shape {
        std::array<Vec2, 3> corners;
        Vec2 centre;
        float radius = 0;
        bool operator==(const Shape&) const = default;
    };

    // The picture for `shape`; its rows run from the top-left corner to the bottom-left one.
    std::shared_ptr<const Picture> maskFor(const void* owner, const Shape& shape);
    // Forgets the pictures of owners not drawn since the last call.
    void endFrame();

private:
    struct Entry {
        Shape shape;
        std::shared_ptr<const Picture> picture;
        bool used = false;
    };
    std::unordered_map<const void*, Entry> entries_;
};

} // namespace lk
