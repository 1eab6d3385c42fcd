#include "engine/ui/events/GraphicHitTest.h"

#include "engine/scene/UIRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/events/GraphicPlacements.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace lk {

namespace {

struct Hit {
    RaycastResult result;
    std::uint32_t registryOrder = 0; // the graphic's place in Graphic::all()
    bool overlay = false;
    float cameraDepth = 0;
    const SceneObject* object = nullptr;
};

// Sibling indices from the scene root down to `o`: the drawing order within a hierarchy.
std::vector<std::size_t> hierarchyPath(const SceneObject* o) {
    std::vector<std::size_t> path;
    for (; o != nullptr; o = o->parent()) {
        path.push_back(o->siblingIndex());
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// What one raycast learns about each canvas, kept for the graphics that follow.
struct CanvasCache {
    Canvas* canvas = nullptr;
    bool usable = false;
    Camera* camera = nullptr;
    int sortingOrder = 0;

    // Whether graphics under `c` can be hit at `screen`, and through which camera.
    bool prepare(Canvas* c, Vec2 screen) {
        if (c == canvas) {
            return usable;
        }
        canvas = c;
        camera = c->eventCamera();
        sortingOrder = c->effectiveSortingOrder();
        usable = c->isActiveAndEnabled();
        if (c->effectiveRenderMode() == RenderMode::WorldSpace && camera == nullptr) {
            usable = false;
        }
        if (camera != nullptr && !camera->pixelRect().contains(screen)) {
            usable = false;
        }
        return usable;
    }
};

std::optional<Hit> hitTest(const GraphicPlacements::Entry& e, Vec2 screen,
                           const CanvasCache& cache) {
    Graphic& g = *e.graphic;
    if (!g.raycastTarget || !g.isDrawn()) {
        return std::nullopt;
    }
    Camera* camera = cache.camera;
    std::optional<RectPoint> p = screenPointToRectanglePoint(e.frame, screen, camera);
    if (!p || !e.rect.contains(p->local) || !g.raycast(screen, camera)) {
        return std::nullopt;
    }
    Hit h;
    h.object = g.sceneObject();
    h.result.object = g.sceneObject();
    h.result.graphic = &g;
    h.result.eventCamera = camera;
    h.result.screenPosition = screen;
    h.result.worldPosition = p->world;
    h.result.sortingOrder = cache.sortingOrder;
    h.overlay = camera == nullptr;
    if (camera != nullptr) {
        h.cameraDepth = camera->depth;
        h.result.distance = dot(p->world - camera->transform()->position(), camera->forward());
    }
    return h;
}

// The graphics hit at `screen`, in registry order (as if every graphic had been tested in turn).
std::vector<Hit> collectHits(Vec2 screen) {
    GraphicPlacements& placements = GraphicPlacements::current();
    const auto& entries = placements.entries();
    std::vector<Hit> hits;
    CanvasCache cache;
    const auto& groups = placements.groupsAt(screen);
    for (const GraphicPlacements::Group& group : groups) {
        if (!cache.prepare(group.canvas, screen)) {
            continue;
        }
        // Overlay rays only meet what lies under the point; camera rays are tested one by one.
        const auto& candidates = cache.camera == nullptr ? group.under : group.members;
        for (std::uint32_t i : candidates) {
            if (std::optional<Hit> h = hitTest(entries[i], screen, cache)) {
                h->registryOrder = i;
                hits.push_back(std::move(*h));
            }
        }
    }
    if (groups.size() > 1) {
        std::sort(hits.begin(), hits.end(),
                  [](const Hit& a, const Hit& b) { return a.registryOrder < b.registryOrder; });
    }
    return hits;
}

} // namespace

void raycastGraphics(Vec2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    if (GraphicPlacements::current().entries().empty()) {
        return; // no graphic lies under a canvas
    }
    std::vector<Hit> hits = collectHits(screenPoint);
    if (hits.size() > 1) {
        std::vector<std::pair<std::vector<std::size_t>, std::size_t>> paths;
        paths.reserve(hits.size());
        for (std::size_t i = 0; i < hits.size(); ++i) {
            paths.emplace_back(hierarchyPath(hits[i].object), i);
        }
        auto above = [&](const auto& pa, const auto& pb) {
            const Hit& a = hits[pa.second];
            const Hit& b = hits[pb.second];
            if (a.overlay != b.overlay) {
                return a.overlay;
            }
            if (!a.overlay && a.cameraDepth != b.cameraDepth) {
                return a.cameraDepth > b.cameraDepth;
            }
            if (a.result.sortingOrder != b.result.sortingOrder) {
                return a.result.sortingOrder > b.result.sortingOrder;
            }
            if (pa.first != pb.first) {
                return pa.first > pb.first; // later in the hierarchy draws on top
            }
            return a.result.distance < b.result.distance;
        };
        std::stable_sort(paths.begin(), paths.end(), above);
        for (const auto& p : paths) {
            out.push_back(hits[p.second].result);
        }
        return;
    }
    for (const Hit& h : hits) {
        out.push_back(h.result);
    }
}

} // namespace lk
