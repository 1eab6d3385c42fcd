#pragma once
// Recognises a geometry draw that is one screen-aligned rectangle in one colour whose texture
// coordinates run along its sides (what an unrotated simple image becomes), so a back-end can
// draw it as a plain copy of a picture's part instead of two triangles.

#include "engine/present/DrawList.h"

#include <optional>

namespace lk {

struct AxisAlignedQuad {
    Rect screen; // pixels, top-left origin, y down
    Rect uv;     // the picture's part at the screen rectangle's top-left .. bottom-right
                 // corners; a negative width or height shows it mirrored along that axis
    Color32 color;
};

std::optional<AxisAlignedQuad> axisAlignedQuad(const DrawList& list, const GeometryDraw& g);

} // namespace lk
