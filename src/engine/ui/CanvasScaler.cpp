/*
 * Derives a canvas's scale factor from the screen size and, when it differs, stores it and refits
 * the canvas at once.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectUtility.h"

#include <algorithm>
#include <cmath>

namespace lk {

float CanvasScaler::computeScaleFactor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return scaleFactor > 0 ? scaleFactor : 1;
    }
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0)) {
        return 1;
    }
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes opposite ratios cancel: at match 0.5, double width and half height
    // give 2^0 = 1, where a plain average would give 1.25.
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::apply() {
    Canvas* canvas = getComponent<Canvas>();
    if (canvas == nullptr) {
        return;
    }
    float f = computeScaleFactor(screenSize());
    if (canvas->scaleFactor != f) {
        canvas->scaleFactor = f;
        canvas->fitToScreen();
    }
}

} // namespace lk
