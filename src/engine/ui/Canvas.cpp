/*
 * Keeps root screen-space canvases sized and placed over the screen or their camera's view, and
 * answers which canvas above another decides its sorting, render mode and event camera. Canvases
 * enter a shared list on construction and leave it on destruction; fitAllToScreen first scans that
 * list for one needing work, then fits through handles. fitToScreen runs fit and remembers the
 * screen, scale factor and placement stamp it ended with, which lets needsFit skip an unchanged
 * overlay canvas.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/PlacementStamp.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/UiFrame.h"

#include <algorithm>
#include <cmath>

namespace lk {

namespace {

// A function-local static exists from its first use, so the list is ready for whichever canvas is
// constructed first.
std::vector<Canvas*>& canvases() {
    static std::vector<Canvas*> list;
    return list;
}

// Keeps the division of the pixel size by the scale factor in fit() finite.
constexpr float kMinScale = 1e-4f;

// The tolerance is absolute up to 1 and grows with the first argument beyond that: for 1920 it is
// about 0.019.
bool near(float a, float b) {
    return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(a));
}
bool near(Vec3 a, Vec3 b) {
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}
bool near(Vec2 a, Vec2 b) {
    return near(a.x, b.x) && near(a.y, b.y);
}

} // namespace

Canvas::Canvas() {
    // A canvas coming or going can change which others are roots, so stamps remembered by earlier
    // fits must no longer match.
    PlacementStamp::bump();
    canvases().push_back(this);
}

Canvas::~Canvas() {
    PlacementStamp::bump();
    std::erase(canvases(), this);
}

const std::vector<Canvas*>& Canvas::all() {
    return canvases();
}

Canvas* canvasOf(const SceneObject* object) {
    return object != nullptr ? object->getComponentInParent<Canvas>() : nullptr;
}

// The search starts at the parent object, as canvasOf also looks at the object it is given and
// would find this canvas itself.
Canvas* Canvas::parentCanvas() const {
    SceneObject* o = sceneObject();
    return o != nullptr ? canvasOf(o->parent()) : nullptr;
}

bool Canvas::isRootCanvas() const {
    return parentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* up = c->parentCanvas()) {
        c = up;
    }
    return c;
}

// For example, a nested canvas with order 9 and no override under a root with order 5 sorts with
// 5.
const Canvas& Canvas::sortingCanvas() const {
    const Canvas* c = this;
    while (!c->overrideSorting) {
        const Canvas* up = c->parentCanvas();
        if (up == nullptr) {
            break;
        }
        c = up;
    }
    return *c;
}

RenderMode Canvas::effectiveRenderMode() const {
    return const_cast<Canvas*>(this)->rootCanvas()->renderMode;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay:
        return nullptr;
    case RenderMode::ScreenSpaceCamera:
        return root->worldCamera.get();
    case RenderMode::WorldSpace:
        break;
    }
    Camera* c = root->worldCamera.get();
    return c != nullptr ? c : Camera::main();
}

void Canvas::onEnable() {
    UiFrame::ensureInstalled();
    fitToScreen();
}

// Looks at this canvas's own mode, not the root's; a nested canvas in overlay mode can thus also
// be skipped once its stamp is recorded.
bool Canvas::isOverlay() const {
    return renderMode == RenderMode::ScreenSpaceOverlay ||
           (renderMode == RenderMode::ScreenSpaceCamera && worldCamera.get() == nullptr);
}

bool Canvas::needsFit() const {
    // An overlay canvas depends on nothing but the screen, its scale factor and the placement
    // of objects: when none of them moved since the last fit, there is nothing to check.
    return needsFit(screenSize(), PlacementStamp::current());
}

void Canvas::fitAllToScreen() {
    const std::vector<Canvas*>& all = canvases();
    if (all.empty()) {
        return;
    }
    const Vec2 screen = screenSize();
    const std::uint64_t stamp = PlacementStamp::current();
    bool any = false;
    for (const Canvas* c : all) { // a plain loop: usually one or two canvases, all fitted
        if (c->isActiveAndEnabled() && c->needsFit(screen, stamp)) {
            any = true;
            break;
        }
    }
    if (!any) {
        return; // a still screen: nothing to fit
    }
    // Copied: fitting moves transforms, which may run code that adds or removes canvases.
    std::vector<Handle<Canvas>> list(all.begin(), all.end());
    for (const auto& h : list) {
        if (Canvas* c = h.get(); c != nullptr && c->isActiveAndEnabled()) {
            c->fitToScreen();
        }
    }
}

void Canvas::fitToScreen() {
    if (!needsFit()) {
        return;
    }
    bool overlay = isOverlay();
    Vec2 screen = screenSize();
    fit();
    // The stamp is read after fit(), whose own writes may move it; an earlier reading could make
    // the canvas look unfitted again. A canvas with a camera stores 0 and is checked at each call,
    // because the camera can change by itself.
    fittedStamp_ = overlay ? PlacementStamp::current() : 0;
    fittedScreen_ = screen;
    fittedScaleFactor_ = scaleFactor;
}

void Canvas::fit() {
    SceneObject* o = sceneObject();
    UIRect* r = o != nullptr ? o->uiRect() : nullptr;
    if (r == nullptr || !isRootCanvas() || renderMode == RenderMode::WorldSpace) {
        return;
    }
    float s = std::max(scaleFactor, kMinScale);
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    Vec2 pixels;
    Vec3 position;
    Quat rotation;
    float unitsPerPixel = 1;
    if (cam == nullptr) {
        pixels = screenSize();
        position = {pixels.x / 2, pixels.y / 2, 0};
    } else {
        Rect px = cam->pixelRect();
        pixels = px.size();
        Vec2 centre = px.center();
        position = cam->screenToWorldPoint({centre.x, centre.y, planeDistance});
        rotation = cam->transform()->rotation();
        // World height of the view at planeDistance. With a 60 degree field of view and distance
        // 100 it is about 115.5, so on 1080 pixels one pixel is about 0.107 units.
        float viewHeight =
            cam->orthographic
                ? 2 * cam->orthographicSize
                : 2 * planeDistance * std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.0f);
        unitsPerPixel = pixels.y > 0 ? viewHeight / pixels.y : 1;
    }
    // Size and scale cancel out: 1920x1080 pixels at factor 2 give a 960x540 rect scaled by 2,
    // which still covers the screen.
    Vec2 size = pixels / s;
    Vec3 scale{unitsPerPixel * s, unitsPerPixel * s, unitsPerPixel * s};
    if (cam == nullptr) {
        scale.z = 1;
    }
    // The size delta below is meant as the full size, which needs both anchors at one point.
    if (!(r->anchorMin() == r->anchorMax())) {
        r->setAnchorMax(r->anchorMin());
    }
    if (!near(r->sizeDelta(), size)) {
        r->setSizeDelta(size);
    }
    // Compared in world scale but written as local scale, hence the division: a wanted 2 under a
    // parent scaled by 4 becomes 0.5. A zero parent axis takes the wanted value undivided.
    if (!near(r->lossyScale(), scale)) {
        Vec3 parentScale = r->parent() != nullptr ? r->parent()->lossyScale() : Vec3{1, 1, 1};
        r->setLocalScale({parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                          parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                          parentScale.z != 0 ? scale.z / parentScale.z : scale.z});
    }
    Quat now = r->rotation();
    if (!(near(now.x, rotation.x) && near(now.y, rotation.y) && near(now.z, rotation.z) &&
          near(now.w, rotation.w))) {
        r->setRotation(rotation);
    }
    // Checked last, so a shift caused by the writes above is corrected too.
    if (!near(r->position(), position)) {
        r->setPosition(position);
    }
}

} // namespace lk
