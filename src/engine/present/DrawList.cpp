/*
 * Collects a frame's geometry and texts in separate arrays, with commands recording their common
 * drawing order. Each command stores the clip current when it was added, so setClip() must precede
 * the additions it applies to.
 */
#include "engine/present/DrawList.h"

namespace lk {

void DrawList::clear() {
    vertices.clear();
    indices.clear();
    geometry.clear();
    texts.clear();
    commands.clear();
    clips.clear();
    // The clips are gone, so an old index would point past the end.
    currentClip_ = -1;
}

void DrawList::setClip(std::optional<Rect> clip) {
    if (!clip) {
        currentClip_ = -1;
        return;
    }
    // Only the current clip is compared: setting A, B, A stores three entries.
    if (currentClip_ < 0 || !(clips[static_cast<std::size_t>(currentClip_)] == *clip)) {
        clips.push_back(*clip);
        currentClip_ = static_cast<int>(clips.size()) - 1;
    }
}

void DrawList::addGeometry(std::shared_ptr<const Picture> picture, std::uint32_t firstVertex,
                           std::uint32_t firstIndex) {
    // Callers note both array sizes before appending; everything from there to the end becomes
    // this draw.
    auto count = static_cast<std::uint32_t>(indices.size()) - firstIndex;
    if (count == 0) {
        return;
    }
    DrawCommand c;
    c.kind = DrawCommand::Kind::Geometry;
    c.clip = currentClip_;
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
    c.clip = currentClip_;
    c.index = static_cast<std::uint32_t>(texts.size());
    texts.push_back(std::move(text));
    commands.push_back(c);
}

} // namespace lk
