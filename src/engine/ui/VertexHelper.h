#pragma once
// Collects the vertices and triangles of a graphic's mesh while it is rebuilt.
//
// A triangle may only name vertices already added: one that names any other index is refused
// with an error in the log and leaves the helper as it was, so a finished mesh never refers past
// its vertices.

#include "engine/ui/UIVertex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lk {

class VertexHelper {
public:
    void clear();

    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    void addVert(const UIVertex& v) { vertices_.push_back(v); }
    void addVert(Vec3 position, Color32 color, Vec2 uv);
    // False (and an error logged) when an index is negative or not below currentVertCount().
    bool addTriangle(int a, int b, int c);
    // Four vertices in order around the quad, as two triangles (0, 1, 2) and (2, 3, 0).
    void addQuad(const std::array<UIVertex, 4>& quad);

    // Vertex `i`; false (and an error logged) when there is no such vertex.
    bool vert(int i, UIVertex& out) const;
    bool setVert(int i, const UIVertex& v);

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    void fillMesh(UIMesh& mesh) const;

private:
    bool validIndex(int i) const { return i >= 0 && i < currentVertCount(); }

    std::vector<UIVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

} // namespace lk
