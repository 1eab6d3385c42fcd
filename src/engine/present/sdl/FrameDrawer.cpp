#include "engine/present/sdl/FrameDrawer.h"

namespace lk {

FrameDrawer::FrameDrawer(SDL_Renderer* renderer, FontFiles fonts)
    : renderer_(renderer), pictures_(renderer), text_(renderer, std::move(fonts)) {}

void FrameDrawer::draw(app::ScreenSize screen) {
    builder_.build(screen, list_);
    draw(list_);
}

void FrameDrawer::draw(const DrawList& list) {
    geometryCalls_ = 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, list.background.r, list.background.g, list.background.b, 255);
    SDL_RenderClear(renderer_);
    // Untextured triangles blend by the renderer's draw mode, textures by their own.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_Texture* batchTexture = nullptr;
    for (const DrawCommand& c : list.commands) {
        if (c.kind == DrawCommand::Kind::Text) {
            flush(batchTexture);
            text_.draw(list.texts[c.index]);
            continue;
        }
        const GeometryDraw& g = list.geometry[c.index];
        SDL_Texture* texture = g.picture ? pictures_.textureFor(g.picture) : nullptr;
        if (texture != batchTexture) {
            flush(batchTexture);
            batchTexture = texture;
        }
        append(list, g, g.picture != nullptr && texture == nullptr);
    }
    flush(batchTexture);
    text_.endFrame();
    pictures_.dropUnused();
}

void FrameDrawer::append(const DrawList& list, const GeometryDraw& g, bool placeholder) {
    auto base = static_cast<int>(batchVertices_.size()) - static_cast<int>(g.firstVertex);
    for (std::uint32_t i = g.firstVertex; i < g.firstVertex + g.vertexCount; ++i) {
        const ScreenVertex& v = list.vertices[i];
        Color32 c = placeholder ? kPlaceholderColor : v.color;
        batchVertices_.push_back(
            {{v.position.x, v.position.y}, {c.r, c.g, c.b, c.a}, {v.uv.x, v.uv.y}});
    }
    for (std::uint32_t i = g.firstIndex; i < g.firstIndex + g.indexCount; ++i) {
        batchIndices_.push_back(static_cast<int>(list.indices[i]) + base);
    }
}

void FrameDrawer::flush(SDL_Texture* texture) {
    if (batchIndices_.empty()) {
        return;
    }
    SDL_RenderGeometry(renderer_, texture, batchVertices_.data(),
                       static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                       static_cast<int>(batchIndices_.size()));
    ++geometryCalls_;
    batchVertices_.clear();
    batchIndices_.clear();
}

} // namespace lk
