#include "engine/ui/events/GraphicHitTest.h"

#include "engine/scene/UIRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectUtility.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace lk {

namespace {

struct Hit {
    RaycastResult result;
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

// What one raycast learns about canvases, kept for the graphics that follow: graphics are
// mostly registered beside their siblings, so the last parent and canvas usually repeat.
struct CanvasCache {
    const SceneObject* parent = nullptr;
    Canvas* parentCanvas = nullptr;
    Canvas* canvas = nullptr;
    bool usable = false;
    Camera* camera = nullptr;
    int sortingOrder = 0;

    // Objects that carry a canvas: few, so a graphic's own object is checked without a cast.
    std::vector<std::pair<const SceneObject*, Canvas*>> owners;

    CanvasCache() {
        for (Canvas* c : Canvas::all()) {
            owners.emplace_back(c->sceneObject(), c);
        }
    }

    Canvas* canvasOf(const Graphic& g) {
        const SceneObject* o = g.sceneObject();
        for (const auto& [owner, c] : owners) {
            if (owner == o) {
                return c;
            }
        }
        if (o->parent() != parent) {
            parent = o->parent();
            parentCanvas = lk::canvasOf(parent);
        }
        return parentCanvas;
    }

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

std::optional<Hit> hitTest(Graphic& g, Vec2 screen, CanvasCache& cache) {
    if (!g.raycastTarget || !g.isDrawn()) {
        return std::nullopt;
    }
    UIRect* rect = g.rectTransform();
    Canvas* canvas = rect != nullptr ? cache.canvasOf(g) : nullptr;
    if (canvas == nullptr || !cache.prepare(canvas, screen)) {
        return std::nullopt;
    }
    Camera* camera = cache.camera;
    std::optional<RectPoint> p = screenPointToRectanglePoint(*rect, screen, camera);
    if (!p || !rect->rect().contains(p->local) || !g.raycast(screen, camera)) {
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

} // namespace

void raycastGraphics(Vec2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    std::vector<Hit> hits;
    CanvasCache cache;
    for (Graphic* g : Graphic::all()) {
        if (std::optional<Hit> h = hitTest(*g, screenPoint, cache)) {
            hits.push_back(*h);
        }
    }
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
