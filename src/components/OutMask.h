#pragma once
// A darkening frame for tutorials: fills its own rectangle except for a rectangular hole around
// a target element, keeps the hole on the target every frame, and can let touches inside the
// target through to what lies beneath.
//
// The box is followed every frame, but worked out again only when something placed has changed
// (lk::PlacementStamp), and the mesh is rebuilt only when the box really changed
// (approximately), so a still scene costs the mask almost nothing per frame. A zero box (no
// target, or a target collapsed onto the mask's origin) draws the whole rectangle.

#include "engine/math/Vector.h"
#include "engine/object/Handle.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RaycastFilter.h"

#include <cstdint>

namespace lumenkite {

class OutMask : public lk::MaskableGraphic, public lk::RaycastFilter {
    LK_CLASS(OutMask, lk::MaskableGraphic)
public:
    OutMask() = default;

    // When true, touches inside the target pass through the mask.
    bool CanPierce = false;

    // Spotlights `target` (null: no hole) and recomputes the box at once.
    void SetTarget(lk::UIRect* target);
    lk::UIRect* target() const { return _target.get(); }
    // The hole box in the mask's local space.
    lk::Vec3 targetMin() const { return _targetMin; }
    lk::Vec3 targetMax() const { return _targetMax; }

    void awake() override;
    void update() override;

    bool isRaycastLocationValid(lk::Vec2 screenPoint, const lk::Camera* eventCamera) const override;

    static void describe(lk::TypeBuilder<OutMask>& t) {
        t.field("_target", &OutMask::_target).field("CanPierce", &OutMask::CanPierce);
    }

protected:
    void onPopulateMesh(lk::VertexHelper& vh) override;

private:
    // Stores a new box and marks the graphic for rebuilding, unless it equals the current one.
    void _SetTarget(lk::Vec3 tarMin, lk::Vec3 tarMax);
    // Recomputes the box from the target, once per permission (_canRefresh).
    void _RefreshView();
    void markForRebuild();

    lk::Handle<lk::UIRect> _target;
    lk::Vec3 _targetMin;
    lk::Vec3 _targetMax;
    bool _canRefresh = true;
    // What the box was last worked out from: nothing placed anywhere has changed since
    // PlacementStamp showed _boxStamp, so the same target gives the same box.
    std::uint64_t _boxStamp = 0;
    const lk::UIRect* _boxTarget = nullptr;
    lk::UIRect* _cacheTrans = nullptr;
};

} // namespace lumenkite
