#pragma once
// The root of a UI: the graphics under a canvas are drawn and hit-tested together.
//
// Render modes:
//   ScreenSpaceOverlay  drawn over everything; the canvas covers the screen and one world unit
//                       is one screen pixel divided by the scale factor. Screen points need no
//                       camera.
//   ScreenSpaceCamera   placed `planeDistance` in front of `worldCamera`, sized to cover its
//                       view; without a camera it behaves as an overlay.
//   WorldSpace          placed by its own transform; screen points go through `worldCamera`
//                       (the main camera when unset).
//
// Drawing order: overlay canvases over the others; then by sorting order, higher on top; inside
// one canvas, later in the hierarchy on top. A nested canvas sorts with the canvas above it
// unless it has `overrideSorting`.

#include "engine/object/Handle.h"
#include "engine/reflect/EnumNames.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <vector>

namespace lk {

enum class RenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

LK_ENUM_NAMES(RenderMode, {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
              {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
              {"WorldSpace", RenderMode::WorldSpace})

class Canvas : public Behaviour {
    LK_CLASS(Canvas, Behaviour)
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera;
    float planeDistance = 100;
    bool overrideSorting = false;
    int sortingOrder = 0;
    // Screen pixels per canvas unit (a CanvasScaler sets it); values below 1e-4 count as 1e-4.
    float scaleFactor = 1;

    bool isRootCanvas() const;
    // The topmost canvas at or above this one.
    Canvas* rootCanvas();
    // The canvas whose sorting order places this canvas's graphics: the nearest one at or above
    // it that is a root or overrides sorting.
    const Canvas& sortingCanvas() const;
    int effectiveSortingOrder() const { return sortingCanvas().sortingOrder; }
    // The render mode that counts: the root canvas's.
    RenderMode effectiveRenderMode() const;

    // The camera that turns screen points into this canvas's space; null for an overlay.
    Camera* eventCamera() const;

    // Sizes and places a root screen-space canvas over the screen (or its camera's view); other
    // canvases are left alone. Only what changed is written, so a still canvas costs nothing.
    void fitToScreen();
    // Whether fitToScreen has anything to check: false for an overlay canvas that neither the
    // screen, its scale factor nor any placement changed since its last fit.
    bool needsFit() const;

    // Fits every active canvas (see fitToScreen). The screen is read once for all of them, so a
    // frame in which nothing needs fitting costs a look at each canvas's fitted state.
    static void fitAllToScreen();

    // The canvases that exist, in creation order.
    static const std::vector<Canvas*>& all();

    void onEnable() override;

    static void describe(TypeBuilder<Canvas>& t) {
        t.field("renderMode", &Canvas::renderMode)
            .field("worldCamera", &Canvas::worldCamera)
            .field("planeDistance", &Canvas::planeDistance)
            .field("overrideSorting", &Canvas::overrideSorting)
            .field("sortingOrder", &Canvas::sortingOrder)
            .field("scaleFactor", &Canvas::scaleFactor);
    }

private:
    Canvas* parentCanvas() const;
    // Seen without a camera: placed over the screen's pixels.
    bool isOverlay() const;
    // needsFit, against a screen size and placement stamp the caller read.
    bool needsFit(Vec2 screen, std::uint64_t stamp) const {
        return !(fittedStamp_ == stamp && fittedScaleFactor_ == scaleFactor &&
                 fittedScreen_ == screen && isOverlay());
    }
    void fit();

    // What the last fit of an overlay canvas saw (a zero stamp: fit again).
    std::uint64_t fittedStamp_ = 0;
    Vec2 fittedScreen_;
    float fittedScaleFactor_ = 0;
};

// The nearest canvas on `object` or above it; null when there is none.
Canvas* canvasOf(const SceneObject* object);

} // namespace lk
