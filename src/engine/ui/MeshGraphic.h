#pragma once
// A graphic whose mesh is data: vertices and triangles given in a scene file or by code.
//
// Triangles are index triples; a triple that names a vertex that does not exist is refused with
// an error in the log and left out of the mesh, and a trailing incomplete triple is left out with
// a warning. The vertex colours are multiplied by the graphic's colour.

#include "engine/ui/Graphic.h"

#include <cstdint>
#include <vector>

namespace lk {

class MeshGraphic : public MaskableGraphic {
    LK_CLASS(MeshGraphic, MaskableGraphic)
public:
    MeshGraphic() = default;

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<std::int32_t>& triangles() const { return triangles_; }
    void setMesh(std::vector<UIVertex> vertices, std::vector<std::int32_t> triangles);

    static void describe(TypeBuilder<MeshGraphic>& t) {
        t.field("vertices", &MeshGraphic::vertices_).field("triangles", &MeshGraphic::triangles_);
    }

protected:
    void onPopulateMesh(VertexHelper& vh) override;

private:
    std::vector<UIVertex> vertices_;
    std::vector<std::int32_t> triangles_;
};

} // namespace lk
