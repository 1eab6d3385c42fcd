/*
 * Stores the points of a line and works out their world positions and the width and colour along
 * it. The index and count checks here keep bad values from reaching the vector.
 */
#include "engine/render/LineRenderer.h"

#include "engine/scene/Transform.h"

#include <algorithm>

namespace lk {

void LineRenderer::setPositionCount(int count) {
    // Clamped before the cast, because -1 as std::size_t would ask for an enormous vector.
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

Vec3 LineRenderer::position(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<std::size_t>(index)]
                                                 : Vec3{};
}

void LineRenderer::setPosition(int index, Vec3 position) {
    if (index >= 0 && index < positionCount()) {
        positions_[static_cast<std::size_t>(index)] = position;
    }
}

void LineRenderer::setPositions(std::span<const Vec3> positions) {
    // `positions` must not view this renderer's own points, as assign may overwrite them while
    // reading.
    positions_.assign(positions.begin(), positions.end());
}

std::vector<Vec3> LineRenderer::worldPositions() const {
    const Transform* t = transform();
    if (useWorldSpace || t == nullptr) {
        return positions_;
    }
    std::vector<Vec3> out;
    out.reserve(positions_.size());
    for (Vec3 p : positions_) {
        out.push_back(t->transformPoint(p));
    }
    return out;
}

float LineRenderer::widthAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    // From width 2 to 4, t = 0.25 gives 2.5.
    return startWidth + (endWidth - startWidth) * t;
}

Color LineRenderer::colorAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(startColor.r, endColor.r), mix(startColor.g, endColor.g),
            mix(startColor.b, endColor.b), mix(startColor.a, endColor.a)};
}

} // namespace lk
