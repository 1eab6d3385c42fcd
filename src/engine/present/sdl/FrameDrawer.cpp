/*
 * Turns a draw list into SDL renderer calls, keeping the list's order because later commands paint
 * over earlier ones. Geometry gathers in one pending batch of vertices and indices that share a
 * texture and a clip. The batch is flushed before anything that would break that sharing or the
 * order: a new clip, a text, a direct copy or another texture. Picture textures and rasterised
 * text come from two caches, which are told to tidy up once the frame is drawn.
 */
#include "engine/present/sdl/FrameDrawer.h"

#include "engine/present/sdl/TriangleSplit.h"

#include <cmath>
#include <optional>

namespace lk {

// The renderer is borrowed and must outlive this object, since both caches hold textures that
// belong to it.
FrameDrawer::FrameDrawer(SDL_Renderer* renderer, FontFiles fonts)
    : renderer_(renderer), pictures_(renderer), text_(renderer, std::move(fonts)) {}

// The built list stays in list_, where lastList() finds it; drawing a list passed in directly
// leaves list_ alone.
void FrameDrawer::draw(app::ScreenSize screen) {
    builder_.build(screen, list_);
    draw(list_);
}

void FrameDrawer::draw(const DrawList& list) {
    geometryCalls_ = 0;
    copyCalls_ = 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, list.background.r, list.background.g, list.background.b, 255);
    SDL_RenderClear(renderer_);
    // Untextured triangles blend by the renderer's draw mode, textures by their own.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The texture the pending batch was collected for; null stands for untextured triangles,
    // placeholders included.
    SDL_Texture* batchTexture = nullptr;
    int clip = -1;
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (const DrawCommand& c : list.commands) {
        // Pending triangles belong to the old clip, so they must reach the renderer before the
        // clip changes. An index of -1 means no clip.
        if (c.clip != clip) {
            flush(batchTexture);
            clip = c.clip;
            setClip(clip >= 0 ? &list.clips[static_cast<std::size_t>(clip)] : nullptr);
        }
        if (c.kind == DrawCommand::Kind::Text) {
            flush(batchTexture);
            text_.draw(list.texts[c.index]);
            continue;
        }
        const GeometryDraw& g = list.geometry[c.index];
        SDL_Texture* texture = g.picture ? pictures_.textureFor(g.picture) : nullptr;
        // A picture whose texture was refused. It skips the copy path, where a null texture would
        // be filled with the quad's own colour, and joins the untextured batch in the placeholder
        // colour.
        bool placeholder = g.picture != nullptr && texture == nullptr;
        if (!placeholder) {
            if (std::optional<AxisAlignedQuad> q = axisAlignedQuad(list, g)) {
                if (copyable(*q, g.picture.get())) {
                    flush(batchTexture);
                    copy(*q, texture, g.picture.get());
                    continue;
                }
            }
        }
        if (texture != batchTexture) {
            flush(batchTexture);
            batchTexture = texture;
        }
        append(list, g, placeholder);
    }
    flush(batchTexture);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The caches may destroy textures here, so this comes after the last flush, when no batch
    // refers to one any more.
    text_.endFrame();
    pictures_.dropUnused();
}

void FrameDrawer::setClip(const Rect* clip) {
    if (clip == nullptr) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Whole pixels covering the clip; an empty clip must still clip everything away, and SDL
    // reads an empty rectangle as none, so it becomes a pixel outside the target.
    int x0 = static_cast<int>(std::floor(clip->x));
    int y0 = static_cast<int>(std::floor(clip->y));
    int x1 = static_cast<int>(std::ceil(clip->x + clip->width));
    int y1 = static_cast<int>(std::ceil(clip->y + clip->height));
    // Both edges are rounded outwards before the size is taken. A clip at x = 1.5 with width 3
    // ends at 4.5, so it covers pixels 1 to 5, a width of 4; rounding the width alone would give 3
    // and cut off the last column.
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    if (r.w <= 0 || r.h <= 0) {
        r = {-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(renderer_, &r);
}

// The software renderer copies and fills rectangles far faster than it fills triangles. A quad
// goes that way when it covers whole pixels and shows a part of whole texels the right way
// round, where both ways draw the same pixels; anything else stays geometry.
bool FrameDrawer::copyable(const AxisAlignedQuad& q, const Picture* picture) {
    auto whole = [](float x) { return x == std::floor(x); };
    if (!whole(q.screen.x) || !whole(q.screen.y) || !whole(q.screen.width) ||
        !whole(q.screen.height)) {
        return false;
    }
    if (picture == nullptr) {
        return true;
    }
    auto w = static_cast<float>(picture->width);
    auto h = static_cast<float>(picture->height);
    // Texture coordinates are fractions of the picture, so they are scaled to texels first. In a
    // 64 pixel wide picture, u = 0.25 is texel 16 and passes, while u = 0.3 is 19.2 and stays
    // geometry. A width or height of zero or less is turned down as well.
    Rect t{q.uv.x * w, q.uv.y * h, q.uv.width * w, q.uv.height * h};
    return whole(t.x) && whole(t.y) && whole(t.width) && whole(t.height) && t.width > 0 &&
           t.height > 0;
}

// Expects a quad that copyable() accepted, so the casts to int lose no fraction. A null texture
// means a plain fill in the quad's colour.
void FrameDrawer::copy(const AxisAlignedQuad& q, SDL_Texture* texture, const Picture* picture) {
    SDL_Rect dst{static_cast<int>(q.screen.x), static_cast<int>(q.screen.y),
                 static_cast<int>(q.screen.width), static_cast<int>(q.screen.height)};
    if (texture == nullptr) {
        SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a);
        SDL_RenderFillRect(renderer_, &dst);
        ++copyCalls_;
        return;
    }
    auto w = static_cast<float>(picture->width);
    auto h = static_cast<float>(picture->height);
    SDL_Rect src{static_cast<int>(q.uv.x * w), static_cast<int>(q.uv.y * h),
                 static_cast<int>(q.uv.width * w), static_cast<int>(q.uv.height * h)};
    // The modulation stays on the texture, which other images may share, so it is set anew for
    // each copy.
    SDL_SetTextureColorMod(texture, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(texture, q.color.a);
    SDL_RenderCopy(renderer_, texture, &src, &dst);
    ++copyCalls_;
}

// Adds one geometry draw to the pending batch. The list's indices count from the start of its
// whole vertex array, while vertex() takes an index relative to the draw's first vertex.
void FrameDrawer::append(const DrawList& list, const GeometryDraw& g, bool placeholder) {
    auto vertex = [&](std::uint32_t index) {
        const ScreenVertex& v = list.vertices[g.firstVertex + index];
        Color32 c = placeholder ? kPlaceholderColor : v.color;
        return SDL_Vertex{{v.position.x, v.position.y}, {c.r, c.g, c.b, c.a}, {v.uv.x, v.uv.y}};
    };
    // Textured triangles go through appendTriangle, which cuts the big ones SDL's software
    // renderer cannot take; the rest keep their shared vertices.
    bool textured = g.picture != nullptr && !placeholder;
    if (textured) {
        // Whole triangles only: with 7 indices the loop takes two triangles and leaves the last
        // index out.
        for (std::uint32_t i = g.firstIndex; i + 2 < g.firstIndex + g.indexCount; i += 3) {
            appendTriangle(batchVertices_, batchIndices_, vertex(list.indices[i] - g.firstVertex),
                           vertex(list.indices[i + 1] - g.firstVertex),
                           vertex(list.indices[i + 2] - g.firstVertex), g.picture->width,
                           g.picture->height);
        }
        return;
    }
    // Shifts list indices to batch indices. With 10 vertices already pending and firstVertex at
    // 100, base is -90 and list index 103 becomes 13. The shift can be negative, hence the signed
    // arithmetic.
    auto base = static_cast<int>(batchVertices_.size()) - static_cast<int>(g.firstVertex);
    for (std::uint32_t i = 0; i < g.vertexCount; ++i) {
        batchVertices_.push_back(vertex(i));
    }
    for (std::uint32_t i = g.firstIndex; i < g.firstIndex + g.indexCount; ++i) {
        batchIndices_.push_back(static_cast<int>(list.indices[i]) + base);
    }
}

// The caller must pass the texture the batch was collected for. An empty batch makes no call and
// is not counted, so callers may flush freely.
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
