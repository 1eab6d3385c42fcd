#pragma once
// A darkening image whose material cuts a circular hole around a target element; it feeds the
// material the hole's centre ("_Center") and radius ("_Silder"), and can let touches inside the
// target through.
//
// The circle is computed when the target is set (or the component is created with one) and on
// RefreshView(); a target that moves afterwards keeps the old circle.

#include "engine/object/Handle.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RaycastFilter.h"

#include <array>
#include <memory>

namespace lk {
class Canvas;
}

namespace lumenkite {

class MaskImage : public lk::Image, public lk::RaycastFilter {
    LK_CLASS(MaskImage, lk::Image)
public:
    MaskImage() = default;

    bool CanPierce = false;
    lk::Handle<lk::UIRect> target;
    // The material last fed.
    std::shared_ptr<lk::Material> material;
    // The radius of the circle through the target's corners, in canvas units.
    float diameter = 0;
    float current = 0;
    std::array<lk::Vec3, 4> corners{};

    void SetTarget(lk::UIRect* newTarget);
    void RefreshView();
    lk::Vec2 WordToCanvasPos(const lk::Canvas& canvas, lk::Vec3 world) const;

    void awake() override;

    bool isRaycastLocationValid(lk::Vec2 screenPoint, const lk::Camera* eventCamera) const override;

    static void describe(lk::TypeBuilder<MaskImage>& t) {
        t.field("CanPierce", &MaskImage::CanPierce)
            .field("target", &MaskImage::target)
            .field("current", &MaskImage::current)
            .method("RefreshView", &MaskImage::RefreshView);
    }
};

} // namespace lumenkite
