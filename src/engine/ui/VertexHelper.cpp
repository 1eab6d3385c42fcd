/*
 * Builds a mesh in two growing lists, vertices and index triples, and copies both into a UIMesh at
 * the end. Vertices must go in before the triangles that name them, since each index is checked
 * against the count at that moment.
 */
#include "engine/ui/VertexHelper.h"

#include "engine/log/Log.h"

namespace lk {

void VertexHelper::clear() {
    vertices_.clear();
    indices_.clear();
}

void VertexHelper::addVert(Vec3 position, Color32 color, Vec2 uv) {
    UIVertex v;
    v.position = position;
    v.color = color;
    v.uv = uv;
    vertices_.push_back(v);
}

bool VertexHelper::addTriangle(int a, int b, int c) {
    // All three indices are tested before the first push, so a refusal cannot leave part of a
    // triple behind. The test also rules out negatives, which the casts below would turn into huge
    // unsigned numbers.
    if (!validIndex(a) || !validIndex(b) || !validIndex(c)) {
        log::error("UI mesh: triangle ({}, {}, {}) refused: the mesh has {} vertices (indices "
                   "0 to {})",
                   a, b, c, vertices_.size(), currentVertCount() - 1);
        return false;
    }
    indices_.push_back(static_cast<std::uint32_t>(a));
    indices_.push_back(static_cast<std::uint32_t>(b));
    indices_.push_back(static_cast<std::uint32_t>(c));
    return true;
}

void VertexHelper::addQuad(const std::array<UIVertex, 4>& quad) {
    // Taken before the pushes, so the triangles are relative to this quad: with 4 vertices
    // present, first is 4 and the triangles are (4, 5, 6) and (6, 7, 4).
    int first = currentVertCount();
    for (const UIVertex& v : quad) {
        vertices_.push_back(v);
    }
    addTriangle(first, first + 1, first + 2);
    addTriangle(first + 2, first + 3, first);
}

bool VertexHelper::vert(int i, UIVertex& out) const {
    if (!validIndex(i)) {
        log::error("UI mesh: no vertex {} (the mesh has {})", i, vertices_.size());
        return false;
    }
    out = vertices_[static_cast<std::size_t>(i)];
    return true;
}

bool VertexHelper::setVert(int i, const UIVertex& v) {
    if (!validIndex(i)) {
        log::error("UI mesh: no vertex {} to set (the mesh has {})", i, vertices_.size());
        return false;
    }
    vertices_[static_cast<std::size_t>(i)] = v;
    return true;
}

void VertexHelper::fillMesh(UIMesh& mesh) const {
    mesh.vertices = vertices_;
    mesh.indices = indices_;
}

} // namespace lk
