#include "engine/present/DrawList.h"

namespace lk {

void DrawList::clear() {
    vertices.clear();
    indices.clear();
    geometry.clear();
    texts.clear();
    commands.clear();
}

void DrawList::addGeometry(std::shared_ptr<const Picture> picture, std::uint32_t firstVertex,
                           std::uint32_t firstIndex) {
    auto count = static_cast<std::uint32_t>(indices.size()) - firstIndex;
    if (count == 0) {
        return;
    }
    DrawCommand c;
    c.kind = DrawCommand::Kind::Geometry;
    c.index = static_cast<std::uint32_t>(geometry.size());
    GeometryDraw g;
    g.picture = std::move(picture);
    g.firstVertex = firstVertex;
    g.vertexCount = static_cast<std::uint32_t>(vertices.size()) - firstVertex;
    g.firstIndex = firstIndex;
    g.indexCount = count;
    geometry.push_back(std::move(g));
    commands.push_back(c);
}

void DrawList::addText(TextDraw text) {
    if (text.text.empty()) {
        return;
    }
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.index = static_cast<std::uint32_t>(texts.size());
    texts.push_back(std::move(text));
    commands.push_back(c);
}

} // namespace lk
