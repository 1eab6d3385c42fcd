#pragma once
// One frame as a list of things to draw, bottom first, in screen pixels with the origin at the
// top-left corner and y down (the way SDL and the immediate-mode GUI count). Back-ends turn it
// into calls of their own; nothing here depends on one.

#include "engine/assets/Picture.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIVertex.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lk {

struct ScreenVertex {
    Vec2 position; // pixels, top-left origin, y down
    Color32 color;
    Vec2 uv; // texture coordinates, (0, 0) the picture's top-left corner
};

// Triangles of `vertices`, textured with `picture` or, without one, in their vertex colours.
struct GeometryDraw {
    std::shared_ptr<const Picture> picture;
    std::uint32_t firstVertex = 0; // the triangles use vertices firstVertex .. +vertexCount
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Text set in a box: each '\n' starts a line; the block sits in the box by `alignment`.
struct TextDraw {
    std::string text;
    int pixelSize = 14;
    Color32 color;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    Rect box; // pixels, top-left origin, y down
};

struct DrawCommand {
    enum class Kind { Geometry, Text };
    Kind kind = Kind::Geometry;
    std::uint32_t index = 0; // into geometry or texts
    int clip = -1;           // into clips: only what falls inside is drawn; -1 draws everywhere
};

struct DrawList {
    Color32 background{0, 0, 0, 255};
    std::vector<ScreenVertex> vertices;
    std::vector<std::uint32_t> indices; // triples into vertices
    std::vector<GeometryDraw> geometry;
    std::vector<TextDraw> texts;
    std::vector<DrawCommand> commands; // drawing order, bottom first
    std::vector<Rect> clips;           // pixels, top-left origin, y down

    void clear();
    // The clip of the commands added from now on (none: draw everywhere).
    void setClip(std::optional<Rect> clip);
    // Appends the triangles added since `firstIndex`, over the vertices added since
    // `firstVertex`, textured with `picture`.
    void addGeometry(std::shared_ptr<const Picture> picture, std::uint32_t firstVertex,
                     std::uint32_t firstIndex);
    void addText(TextDraw text);

private:
    int currentClip_ = -1;
};

// The colour shown where a picture is missing or cannot be drawn.
inline constexpr Color32 kPlaceholderColor{255, 0, 255, 255};

} // namespace lk
