#pragma once
// The transform of a UI element: a rectangle placed by anchors in its parent's rectangle.
//
// The anchors (0..1 of the parent's size) fix a reference point or stretch range in the parent;
// `sizeDelta` is the size beyond what the anchors span, `anchoredPosition` the offset of the
// pivot from the anchor reference point, and `pivot` (0..1 of the own size) the point that sits
// at the local position. The local position is derived from these and kept in step with them.

#include "engine/math/Rect.h"
#include "engine/scene/Transform.h"

#include <array>

namespace lk {

// Told when the UI rectangle of its own scene object was laid out again (size, pivot, anchors
// or position may have changed), so that it can rebuild what depends on the rectangle.
class UIRectListener {
public:
    virtual void onRectChanged() = 0;

protected:
    ~UIRectListener() = default;
};

class UIRect : public Transform {
    LK_CLASS(UIRect, Transform)
public:
    UIRect() = default;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 pivot() const { return pivot_; }
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchoredPosition(Vec2 v);
    void setSizeDelta(Vec2 v);
    void setPivot(Vec2 v);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // Sets the size along one axis (0 = horizontal, 1 = vertical) whatever the anchors.
    void setSizeWithCurrentAnchors(int axis, float size);
    // World positions of the corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> worldCorners() const;

    void setLocalPosition(Vec3 p) override;

    // Recomputes the local position from the anchors (after the parent's rectangle changed).
    void refreshLayout();

    static void describe(TypeBuilder<UIRect>& t) {
        t.field("anchorMin", &UIRect::anchorMin_)
            .field("anchorMax", &UIRect::anchorMax_)
            .field("anchoredPosition", &UIRect::anchoredPosition_)
            .field("sizeDelta", &UIRect::sizeDelta_)
            .field("pivot", &UIRect::pivot_);
    }

protected:
    void onFieldsChanged() override { refreshLayout(); }

private:
    Rect parentRect() const;
    Vec2 anchorReference() const;
    void notifyListeners() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
};

} // namespace lk
