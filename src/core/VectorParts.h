#pragma once
// The components of the vector-like value kinds (Vec2 … Color), which the text formats write as
// small records of named floats.

#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeDesc.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace lumenkite::vectorparts {

// Every one of these types is a plain struct of floats in component order.
static_assert(sizeof(lk::Vec2) == 2 * sizeof(float) && sizeof(lk::Vec3) == 3 * sizeof(float) &&
              sizeof(lk::Vec4) == 4 * sizeof(float) && sizeof(lk::Quat) == 4 * sizeof(float) &&
              sizeof(lk::Color) == 4 * sizeof(float));

struct Parts {
    std::size_t count = 0;
    std::array<std::string_view, 4> names{};
};

inline bool isVector(lk::ValueKind kind) {
    return kind == lk::ValueKind::Vec2 || kind == lk::ValueKind::Vec3 ||
           kind == lk::ValueKind::Vec4 || kind == lk::ValueKind::Quat ||
           kind == lk::ValueKind::Color;
}

inline Parts of(lk::ValueKind kind) {
    switch (kind) {
    case lk::ValueKind::Vec2:
        return {2, {"x", "y"}};
    case lk::ValueKind::Vec3:
        return {3, {"x", "y", "z"}};
    case lk::ValueKind::Color:
        return {4, {"r", "g", "b", "a"}};
    default:
        return {4, {"x", "y", "z", "w"}};
    }
}

} // namespace lumenkite::vectorparts
