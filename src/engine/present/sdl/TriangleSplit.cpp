/*
 * Cuts one triangle recursively and appends the pieces to the caller's vertex and index batch.
 * Each step measures the three edges and halves the longest, passing both halves on until a piece
 * is small enough or the depth limit is reached. Only those final pieces are written.
 */
#include "engine/present/sdl/TriangleSplit.h"

#include <cmath>

namespace lk {
namespace {

// Enough halvings for any triangle a frame holds (2^12 per side), and a stop for NaNs.
constexpr int kMaxDepth = 24;

// Channels are added as int so that 255 + 255 does not wrap, and the + 1 rounds up: 0 and 255 give
// 128.
SDL_Vertex midpoint(const SDL_Vertex& p, const SDL_Vertex& q) {
    auto half = [](Uint8 u, Uint8 v) {
        return static_cast<Uint8>((static_cast<int>(u) + static_cast<int>(v) + 1) / 2);
    };
    return {{(p.position.x + q.position.x) / 2, (p.position.y + q.position.y) / 2},
            {half(p.color.r, q.color.r), half(p.color.g, q.color.g), half(p.color.b, q.color.b),
             half(p.color.a, q.color.a)},
            {(p.tex_coord.x + q.tex_coord.x) / 2, (p.tex_coord.y + q.tex_coord.y) / 2}};
}

// An edge's length measured as the larger of its length on the target and in the picture.
float edgeLength(const SDL_Vertex& p, const SDL_Vertex& q, float tw, float th) {
    float screen = std::hypot(q.position.x - p.position.x, q.position.y - p.position.y);
    // A 0 x 0 picture makes this length 0, which leaves the screen length to decide.
    float picture =
        std::hypot((q.tex_coord.x - p.tex_coord.x) * tw, (q.tex_coord.y - p.tex_coord.y) * th);
    return std::fmax(screen, picture);
}

// Untextured corners (0,0), (400,0), (0,300) have a longest edge of 500, cut at (200,150); the
// halves are then cut at their 400 and 300 edges, giving four pieces.
void split(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, const SDL_Vertex& a,
           const SDL_Vertex& b, const SDL_Vertex& c, float tw, float th, int depth) {
    float ab = edgeLength(a, b, tw, th);
    float bc = edgeLength(b, c, tw, th);
    float ca = edgeLength(c, a, tw, th);
    float longest = std::fmax(ab, std::fmax(bc, ca));
    // The negated test also ends the recursion when the length is NaN.
    if (!(longest > kMaxTriangleEdge) || depth >= kMaxDepth) {
        // Indices start at the batch's current end, as earlier triangles may already be in it.
        auto first = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        indices.insert(indices.end(), {first, first + 1, first + 2});
        return;
    }
    // Halving the longest edge keeps the winding of both halves.
    if (longest == ab) {
        SDL_Vertex m = midpoint(a, b);
        split(vertices, indices, a, m, c, tw, th, depth + 1);
        split(vertices, indices, m, b, c, tw, th, depth + 1);
    } else if (longest == bc) {
        SDL_Vertex m = midpoint(b, c);
        split(vertices, indices, a, b, m, tw, th, depth + 1);
        split(vertices, indices, a, m, c, tw, th, depth + 1);
    } else {
        SDL_Vertex m = midpoint(c, a);
        split(vertices, indices, a, b, m, tw, th, depth + 1);
        split(vertices, indices, m, b, c, tw, th, depth + 1);
    }
}

} // namespace

void appendTriangle(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices,
                    const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int textureWidth,
                    int textureHeight) {
    split(vertices, indices, a, b, c, static_cast<float>(textureWidth),
          static_cast<float>(textureHeight), 0);
}

} // namespace lk
