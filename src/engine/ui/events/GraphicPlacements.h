#pragma once
// Where every graphic is, for hit-testing: its canvas, world frame and rectangle, grouped by
// canvas, and the screen area an overlay ray can meet it in. Worked out once per placement and
// kept until the placement stamp moves (a transform, rectangle, parent, active flag, sibling
// order, component, graphic or canvas changed), so pointer events over still UI do not walk
// every graphic's parents again.
//
// What the stamp does not follow is not kept here and the hit test reads it live: whether a
// graphic is a raycast target and drawn, its canvas's mode, sorting and camera, the camera's
// own fields, and the raycast filters.

#include "engine/math/Rect.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <vector>

namespace lk {

class Canvas;
class Graphic;

class GraphicPlacements {
public:
    struct Entry {
        Graphic* graphic = nullptr;
        WorldFrame frame;
        Rect rect;
        // Outside this screen rectangle an overlay ray cannot meet the graphic's rectangle.
        Rect overlayBounds;
    };
    struct Group {
        Canvas* canvas = nullptr;
        // Indices into entries(), in registry order.
        std::vector<std::uint32_t> members;
        // The members whose overlay bounds hold the point last asked about.
        std::vector<std::uint32_t> under;
    };

    // The one the hit test uses, brought up to date with the placement stamp.
    static GraphicPlacements& current();

    // Entries in the order of Graphic::all(), for graphics with a UI rectangle under a canvas.
    const std::vector<Entry>& entries() const { return entries_; }
    // The entries by canvas; each group's `under` list is that of `point`.
    const std::vector<Group>& groupsAt(Vec2 point);
    // Whether a ray at `point` has any graphic to test: false when every graphic lies under an
    // overlay canvas and none of their areas holds the point, so nothing can be hit there.
    bool anyCandidateAt(Vec2 point);

private:
    // Works every entry out again (the stamp moved).
    void refresh();

    std::uint64_t stamp_ = 0;
    std::vector<Entry> entries_;
    std::vector<Group> groups_;
    bool underKnown_ = false;
    Vec2 underPoint_;
};

} // namespace lk
