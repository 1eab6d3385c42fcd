#pragma once
// Sets the scale factor of the canvas on its own object from the screen size.
//
//   ConstantPixelSize    scaleFactor as given.
//   ScaleWithScreenSize  a canvas laid out for `referenceResolution` keeps its proportions:
//                        the factor blends, on a log scale, width ratio (match 0) and height
//                        ratio (match 1) of the screen to the reference.

#include "engine/reflect/EnumNames.h"
#include "engine/scene/Behaviour.h"

namespace lk {

enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

LK_ENUM_NAMES(ScaleMode, {"ConstantPixelSize", ScaleMode::ConstantPixelSize},
              {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize})

class CanvasScaler : public Behaviour {
    LK_CLASS(CanvasScaler, Behaviour)
public:
    CanvasScaler() = default;

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vec2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;

    // The factor for a screen of `screen` pixels; 1 when the reference resolution is not
    // positive.
    float computeScaleFactor(Vec2 screen) const;
    // Writes the factor for the current screen into the canvas on this object.
    void apply();

    void onEnable() override { apply(); }
    void update() override { apply(); }

    static void describe(TypeBuilder<CanvasScaler>& t) {
        t.field("uiScaleMode", &CanvasScaler::uiScaleMode)
            .field("scaleFactor", &CanvasScaler::scaleFactor)
            .field("referenceResolution", &CanvasScaler::referenceResolution)
            .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    }
};

} // namespace lk
