#include "engine/ui/events/GraphicPlacements.h"

#include "engine/scene/PlacementStamp.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace lk {

namespace {

// Overlay rays run along +z, so the point they meet lies within the x-y extent of the
// rectangle's world corners; widened a little against rounding in the exact test.
Rect overlayBoundsOf(const WorldFrame& f, Rect r) {
    Vec3 corners[4] = {f.toWorld({r.x, r.y, 0}), f.toWorld({r.x, r.y + r.height, 0}),
                       f.toWorld({r.x + r.width, r.y + r.height, 0}),
                       f.toWorld({r.x + r.width, r.y, 0})};
    Vec2 lo = corners[0].xy();
    Vec2 hi = lo;
    for (const Vec3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    constexpr float kSlack = 0.5f;
    return {lo.x - kSlack, lo.y - kSlack, hi.x - lo.x + 2 * kSlack, hi.y - lo.y + 2 * kSlack};
}

// The canvas of each graphic: graphics mostly sit beside their siblings, so the last parent's
// canvas usually repeats; objects that carry a canvas themselves are few and checked first.
class CanvasLookup {
public:
    CanvasLookup() {
        for (Canvas* c : Canvas::all()) {
            owners_.emplace_back(c->sceneObject(), c);
        }
    }

    Canvas* canvasOf(const Graphic& g) {
        const SceneObject* o = g.sceneObject();
        for (const auto& [owner, c] : owners_) {
            if (owner == o) {
                return c;
            }
        }
        if (o->parent() != parent_) {
            parent_ = o->parent();
            parentCanvas_ = lk::canvasOf(parent_);
        }
        return parentCanvas_;
    }

private:
    std::vector<std::pair<const SceneObject*, Canvas*>> owners_;
    const SceneObject* parent_ = nullptr;
    Canvas* parentCanvas_ = nullptr;
};

} // namespace

GraphicPlacements& GraphicPlacements::current() {
    static GraphicPlacements placements;
    if (placements.stamp_ != PlacementStamp::current()) {
        placements.refresh();
    }
    return placements;
}

void GraphicPlacements::refresh() {
    const std::uint64_t now = PlacementStamp::current();
    entries_.clear();
    groups_.clear();
    underKnown_ = false;
    CanvasLookup lookup;
    for (Graphic* g : Graphic::all()) {
        UIRect* r = g->rectTransform();
        Canvas* c = r != nullptr ? lookup.canvasOf(*g) : nullptr;
        if (c == nullptr) {
            continue;
        }
        WorldFrame frame = r->worldFrame();
        Rect rect = r->rect();
        auto index = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back({g, frame, rect, overlayBoundsOf(frame, rect)});
        auto group = std::find_if(groups_.begin(), groups_.end(),
                                  [&](const Group& x) { return x.canvas == c; });
        if (group == groups_.end()) {
            group = groups_.insert(groups_.end(), Group{c, {}, {}});
        }
        group->members.push_back(index);
    }
    stamp_ = now;
}

const std::vector<GraphicPlacements::Group>& GraphicPlacements::groupsAt(Vec2 point) {
    if (underKnown_ && point == underPoint_) {
        return groups_;
    }
    for (Group& g : groups_) {
        g.under.clear();
        for (std::uint32_t i : g.members) {
            if (entries_[i].overlayBounds.contains(point)) {
                g.under.push_back(i);
            }
        }
    }
    underKnown_ = true;
    underPoint_ = point;
    return groups_;
}

bool GraphicPlacements::anyCandidateAt(Vec2 point) {
    if (entries_.empty()) {
        return false;
    }
    // The hit test's own choice of candidates: a camera ray tests every member of its group.
    const std::vector<Group>& groups = groupsAt(point);
    return std::any_of(groups.begin(), groups.end(), [](const Group& g) {
        return !g.under.empty() || g.canvas->eventCamera() != nullptr;
    });
}

} // namespace lk
