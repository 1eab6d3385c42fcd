#include "engine/present/AxisAlignedQuad.h"

#include <algorithm>
#include <array>

namespace lk {

std::optional<AxisAlignedQuad> axisAlignedQuad(const DrawList& list, const GeometryDraw& g) {
    if (g.vertexCount != 4 || g.indexCount != 6) {
        return std::nullopt;
    }
    const ScreenVertex* v = &list.vertices[g.firstVertex];
    float left = std::min({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    float top = std::min({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    float right = std::max({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    float bottom = std::max({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    if (!(left < right) || !(top < bottom)) {
        return std::nullopt;
    }
    // Each vertex on a corner, one per corner; the texture coordinate of a corner depends only
    // on its side (u on the left or right, v on the top or bottom), and one colour throughout.
    std::array<int, 4> corner{-1, -1, -1,
                              -1}; // by corner: top-left, top-right, bottom-left, bottom-right
    for (int i = 0; i < 4; ++i) {
        const ScreenVertex& p = v[i];
        bool onLeft = p.position.x == left, onRight = p.position.x == right;
        bool onTop = p.position.y == top, onBottom = p.position.y == bottom;
        if (!(onLeft || onRight) || !(onTop || onBottom) || !(p.color == v[0].color)) {
            return std::nullopt;
        }
        int c = (onTop ? 0 : 2) + (onLeft ? 0 : 1);
        if (corner[static_cast<std::size_t>(c)] >= 0) {
            return std::nullopt;
        }
        corner[static_cast<std::size_t>(c)] = i;
    }
    auto uvAt = [&](int c) { return v[corner[static_cast<std::size_t>(c)]].uv; };
    Vec2 tl = uvAt(0), tr = uvAt(1), bl = uvAt(2), br = uvAt(3);
    if (tl.y != tr.y || bl.y != br.y || tl.x != bl.x || tr.x != br.x) {
        return std::nullopt;
    }
    // The two triangles must cover the rectangle: they share one diagonal and use all corners.
    const std::uint32_t* idx = &list.indices[g.firstIndex];
    std::array<int, 4> uses{};
    for (int i = 0; i < 6; ++i) {
        std::uint32_t k = idx[i] - g.firstVertex;
        if (idx[i] < g.firstVertex || k >= 4) {
            return std::nullopt;
        }
        ++uses[k];
    }
    auto distinct = [](const std::uint32_t* t) {
        return t[0] != t[1] && t[1] != t[2] && t[0] != t[2];
    };
    if (!distinct(idx) || !distinct(idx + 3)) {
        return std::nullopt;
    }
    // Corners used twice are the shared diagonal: they must be opposite (top-left/bottom-right
    // or top-right/bottom-left).
    int twice = 0;
    int diagonalSum = 0;
    for (int c = 0; c < 4; ++c) {
        int n = uses[static_cast<std::size_t>(corner[static_cast<std::size_t>(c)])];
        if (n == 2) {
            ++twice;
            diagonalSum += c;
        } else if (n != 1) {
            return std::nullopt;
        }
    }
    if (twice != 2 || diagonalSum != 3) {
        return std::nullopt;
    }
    return AxisAlignedQuad{{left, top, right - left, bottom - top},
                           {tl.x, tl.y, br.x - tl.x, br.y - tl.y},
                           v[0].color};
}

} // namespace lk
