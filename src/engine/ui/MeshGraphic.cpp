/*
 * Feeds stored vertices and index triples through the VertexHelper at each mesh build. The tint is
 * applied to copies, so vertices_ keeps its own colours and repeated builds do not darken them.
 */
#include "engine/ui/MeshGraphic.h"

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/VertexHelper.h"

namespace lk {

namespace {

// Multiplies two channels as fractions of 255; adding 127 rounds to nearest. A factor of 255
// leaves the other value unchanged, and 128 by 128 gives 64.
std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

} // namespace

void MeshGraphic::setMesh(std::vector<UIVertex> vertices, std::vector<std::int32_t> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    setVerticesDirty();
}

void MeshGraphic::onPopulateMesh(VertexHelper& vh) {
    vh.clear();
    Color32 tint = Color32::from(color());
    for (UIVertex v : vertices_) {
        v.color = {multiply(v.color.r, tint.r), multiply(v.color.g, tint.g),
                   multiply(v.color.b, tint.b), multiply(v.color.a, tint.a)};
        vh.addVert(v);
    }
    // Seven indices give whole = 6, so the loop never reads past the end of a triple.
    std::size_t whole = triangles_.size() - triangles_.size() % 3;
    if (whole != triangles_.size()) {
        log::warning("UI mesh of '{}': {} triangle indices are not a whole number of "
                     "triangles; the last {} are left out",
                     sceneObject() != nullptr ? sceneObject()->path() : "?", triangles_.size(),
                     triangles_.size() - whole);
    }
    for (std::size_t i = 0; i < whole; i += 3) {
        vh.addTriangle(triangles_[i], triangles_[i + 1], triangles_[i + 2]);
    }
}

} // namespace lk
