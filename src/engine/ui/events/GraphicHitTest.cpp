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

std::optional<Hit> hitTest(Graphic& g, Vec2 screen) {
    if (!g.raycastTarget || !g.isDrawn()) {
        return std::nullopt;
    }
    UIRect* rect = g.rectTransform();
    Canvas* canvas = rect != nullptr ? g.canvas() : nullptr;
    if (canvas == nullptr || !canvas->isActiveAndEnabled()) {
        return std::nullopt;
    }
    RenderMode mode = canvas->effectiveRenderMode();
    Camera* camera = canvas->eventCamera();
    if (mode == RenderMode::WorldSpace && camera == nullptr) {
        return std::nullopt;
    }
    if (camera != nullptr && !camera->pixelRect().contains(screen)) {
        return std::nullopt;
    }
    std::optional<Vec3> world = screenPointToWorldPointInRectangle(*rect, screen, camera);
    if (!world) {
        return std::nullopt;
    }
    Vec3 scale = rect->lossyScale();
    if (scale.x == 0 || scale.y == 0 ||
        !rect->rect().contains(rect->inverseTransformPoint(*world).xy())) {
        return std::nullopt;
    }
    if (!g.raycast(screen, camera)) {
        return std::nullopt;
    }
    Hit h;
    h.object = g.sceneObject();
    h.result.object = g.sceneObject();
    h.result.graphic = &g;
    h.result.eventCamera = camera;
    h.result.screenPosition = screen;
    h.result.worldPosition = *world;
    h.result.sortingOrder = canvas->effectiveSortingOrder();
    h.overlay = camera == nullptr;
    if (camera != nullptr) {
        h.cameraDepth = camera->depth;
        h.result.distance = dot(*world - camera->transform()->position(), camera->forward());
    }
    return h;
}

} // namespace

void raycastGraphics(Vec2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    std::vector<Hit> hits;
    for (Graphic* g : Graphic::all()) {
        if (std::optional<Hit> h = hitTest(*g, screenPoint)) {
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
