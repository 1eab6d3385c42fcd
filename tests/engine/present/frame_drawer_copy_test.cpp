// The frame drawer draws screen-aligned rectangles as plain copies and fills. Every pixel must be
// what SDL's software renderer draws for the same rectangle given as triangles in the corner order
// it recognises as a rectangle (top-left, top-right, bottom-left, bottom-right); a picture shown
// at its size shows exactly its texels. (In the order the UI builds quads, the renderer's
// triangle filler picks the neighbouring texel for most pixels.)

#include "engine/present/sdl/FrameDrawer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace lk {
namespace {

constexpr int kWidth = 160, kHeight = 100;

// A picture whose every texel differs from its neighbours, with a translucent band, so a texel
// picked one off shows.
std::shared_ptr<const Picture> patterned(int w, int h) {
    auto p = std::make_shared<Picture>();
    p->width = w;
    p->height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p->rgba.insert(p->rgba.end(), {static_cast<std::uint8_t>(x * 37 + y * 11),
                                           static_cast<std::uint8_t>(x * 5 + y * 53),
                                           static_cast<std::uint8_t>(x * y),
                                           static_cast<std::uint8_t>(x < 3 ? 100 : 255)});
        }
    }
    return p;
}

// Texture coordinates at the top-left and bottom-right corners.
struct Uv {
    float u0, v0, u1, v1;
};

struct Quad {
    const char* what;
    Rect screen;
    Uv uv;
    Color32 color;
    bool textured;
    bool copied; // whether it should go the quick way
};

class Target {
public:
    Target() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~Target() {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    std::uint32_t pixel(int x, int y) const {
        return static_cast<const std::uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x];
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

TEST(FrameDrawerCopies, DrawTheSamePixelsAsTheTriangles) {
    std::shared_ptr<const Picture> picture = patterned(16, 16);
    const Quad quads[] = {
        {"texels at their size", {2, 2, 16, 16}, {0, 0, 1, 1}, {255, 255, 255, 255}, true, true},
        {"shrunk, tinted, translucent",
         {20, 2, 11, 13},
         {0, 0, 1, 1},
         {255, 200, 90, 170},
         true,
         true},
        {"grown", {34, 2, 40, 24}, {0, 0, 1, 1}, {255, 255, 255, 255}, true, true},
        {"part of the picture (an atlas sprite)",
         {78, 2, 20, 12},
         {0.25f, 0.5f, 0.75f, 1},
         {255, 255, 255, 255},
         true,
         true},
        {"plain colour", {100, 2, 30, 20}, {0, 0, 1, 1}, {40, 200, 90, 128}, false, true},
        {"mirrored stays triangles",
         {2, 40, 16, 16},
         {1, 0, 0, 1},
         {255, 255, 255, 255},
         true,
         false},
        {"between pixels stays triangles",
         {20.5f, 40.25f, 16, 16},
         {0, 0, 1, 1},
         {255, 255, 255, 255},
         true,
         false},
        {"a part between texels stays triangles",
         {40, 40, 16, 16},
         {0.1f, 0, 1, 1},
         {255, 255, 255, 255},
         true,
         false},
        {"overlapping the others, blended",
         {10, 10, 60, 40},
         {0, 0, 1, 1},
         {255, 255, 255, 120},
         true,
         true},
    };
    DrawList list;
    list.background = {30, 40, 50, 255};
    for (const Quad& q : quads) {
        auto firstVertex = static_cast<std::uint32_t>(list.vertices.size());
        auto firstIndex = static_cast<std::uint32_t>(list.indices.size());
        const Rect& s = q.screen;
        // Corners in the order the UI builds them: bottom-left, top-left, top-right, bottom-right.
        list.vertices.push_back({{s.x, s.y + s.height}, q.color, {q.uv.u0, q.uv.v1}});
        list.vertices.push_back({{s.x, s.y}, q.color, {q.uv.u0, q.uv.v0}});
        list.vertices.push_back({{s.x + s.width, s.y}, q.color, {q.uv.u1, q.uv.v0}});
        list.vertices.push_back({{s.x + s.width, s.y + s.height}, q.color, {q.uv.u1, q.uv.v1}});
        for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) {
            list.indices.push_back(firstVertex + i);
        }
        list.addGeometry(q.textured ? picture : nullptr, firstVertex, firstIndex);
    }

    Target drawn;
    FrameDrawer drawer(drawn.renderer(), FontFiles::system());
    drawer.draw(list);
    SDL_RenderFlush(drawn.renderer());
    std::size_t copies = 0;
    for (const Quad& q : quads) {
        copies += q.copied ? 1 : 0;
    }
    EXPECT_EQ(drawer.copyCalls(), copies);

    // The reference: each quad as its two triangles.
    Target reference;
    SDL_Renderer* r = reference.renderer();
    SDL_SetRenderDrawColor(r, 30, 40, 50, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_Texture* texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             picture->width, picture->height);
    SDL_UpdateTexture(texture, nullptr, picture->rgba.data(), picture->width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (std::size_t n = 0; n < list.geometry.size(); ++n) {
        const GeometryDraw& g = list.geometry[n];
        std::vector<SDL_Vertex> v;
        for (std::uint32_t i = 0; i < g.vertexCount; ++i) {
            const ScreenVertex& s = list.vertices[g.firstVertex + i];
            v.push_back({{s.position.x, s.position.y},
                         {s.color.r, s.color.g, s.color.b, s.color.a},
                         {s.uv.x, s.uv.y}});
        }
        std::vector<int> idx;
        if (quads[n].copied) {
            v = {v[1], v[2], v[0], v[3]};
            idx = {0, 1, 3, 3, 2, 0};
        } else {
            for (std::uint32_t i = 0; i < g.indexCount; ++i) {
                idx.push_back(static_cast<int>(list.indices[g.firstIndex + i] - g.firstVertex));
            }
        }
        SDL_RenderGeometry(r, g.picture ? texture : nullptr, v.data(), static_cast<int>(v.size()),
                           idx.data(), static_cast<int>(idx.size()));
    }
    SDL_RenderFlush(r);
    SDL_DestroyTexture(texture);

    int differing = 0;
    std::string first;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (drawn.pixel(x, y) != reference.pixel(x, y)) {
                if (differing++ == 0) {
                    first = std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
    }
    EXPECT_EQ(differing, 0) << "first at " << first;

    // The first quad shows the opaque texels (x >= 3) of the picture one for one, where nothing
    // else lies over it (above row 10 and left of column 10).
    for (int y = 0; y < 8; ++y) {
        for (int x = 3; x < 8; ++x) {
            const std::uint8_t* t = &picture->rgba[static_cast<std::size_t>((y * 16 + x) * 4)];
            std::uint32_t texel = 0xFF000000u | std::uint32_t{t[0]} << 16 |
                                  std::uint32_t{t[1]} << 8 | std::uint32_t{t[2]};
            EXPECT_EQ(drawn.pixel(2 + x, 2 + y), texel) << x << "," << y;
        }
    }
    EXPECT_NE(drawn.pixel(5, 5), reference.pixel(150, 90)) << "something was drawn";
}

} // namespace
} // namespace lk
