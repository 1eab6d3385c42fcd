#pragma once
// SDL's software renderer (the off-screen target, and windows without a hardware renderer)
// crashes inside SDL_RenderGeometry when one textured triangle spans a large picture over a
// large part of the target (seen with SDL 2.26: a 600 x 900 picture drawn full-screen at
// 1280 x 720). Cutting such triangles into smaller ones before they reach SDL avoids it and
// draws the same pixels.

#include <SDL.h>
#include <vector>

namespace lk {

// The longest edge, in target pixels and in picture pixels, a triangle may have.
inline constexpr float kMaxTriangleEdge = 256.0f;

// Appends triangle (a, b, c) to the batch, cut in halves along its longest edge until no edge
// is longer than kMaxTriangleEdge on the target or in the picture of `textureWidth` x
// `textureHeight` pixels (0 x 0: untextured, only the target counts).
void appendTriangle(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices,
                    const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int textureWidth,
                    int textureHeight);

} // namespace lk
