#pragma once
// The vertices graphics build their meshes from.

#include "engine/math/Vector.h"
#include "engine/reflect/TypeOf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lk {

// A colour with 8 bits per channel, as vertices carry it.
struct Color32 {
    LK_RECORD(Color32)
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to 0..1 and rounded to the nearest step.
    static Color32 from(Color c) {
        auto channel = [](float v) {
            float clamped = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
            return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
        };
        return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    }
    bool operator==(const Color32&) const = default;

    static void describe(TypeBuilder<Color32>& t) {
        t.field("r", &Color32::r)
            .field("g", &Color32::g)
            .field("b", &Color32::b)
            .field("a", &Color32::a);
    }
};

struct UIVertex {
    LK_RECORD(UIVertex)
    Vec3 position;
    Color32 color;
    Vec2 uv;

    bool operator==(const UIVertex&) const = default;

    static void describe(TypeBuilder<UIVertex>& t) {
        t.field("position", &UIVertex::position)
            .field("color", &UIVertex::color)
            .field("uv", &UIVertex::uv);
    }
};

// What a graphic hands to drawing: vertices in its rectangle's local space and triangles as
// index triples into them. Every index is below vertices.size().
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
};

} // namespace lk
