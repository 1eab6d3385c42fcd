#pragma once
// A polyline through a list of points, drawn as a strip whose width and colour run linearly from
// the start values at the first point to the end values at the last one.
//
// The points are world positions with `useWorldSpace`, otherwise positions in the object's local
// space that move with its transform.

#include "engine/render/Renderer.h"

#include <span>
#include <vector>

namespace lk {

class LineRenderer : public Renderer {
    LK_CLASS(LineRenderer, Renderer)
public:
    LineRenderer() = default;

    float startWidth = 1;
    float endWidth = 1;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    // Closes the line from the last point back to the first.
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin or drops points from the end; negative counts read as 0.
    void setPositionCount(int count);
    // Out-of-range indices are ignored when setting and read as the origin.
    Vec3 position(int index) const;
    void setPosition(int index, Vec3 position);
    const std::vector<Vec3>& positions() const { return positions_; }
    // Replaces the points; the count follows.
    void setPositions(std::span<const Vec3> positions);
    // The points in world space, whatever `useWorldSpace` says.
    std::vector<Vec3> worldPositions() const;

    // Width and colour at `t` (0 at the first point, 1 at the last; clamped).
    float widthAt(float t) const;
    Color colorAt(float t) const;

    static void describe(TypeBuilder<LineRenderer>& t) {
        t.field("positions", &LineRenderer::positions_)
            .field("startWidth", &LineRenderer::startWidth)
            .field("endWidth", &LineRenderer::endWidth)
            .field("startColor", &LineRenderer::startColor)
            .field("endColor", &LineRenderer::endColor)
            .field("useWorldSpace", &LineRenderer::useWorldSpace)
            .field("loop", &LineRenderer::loop);
    }

private:
    std::vector<Vec3> positions_;
};

} // namespace lk
