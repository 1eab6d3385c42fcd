#pragma once
// The base of components that place the children of their object's UI rectangle.
//
// Children taken: active ones with a UI rectangle, in hierarchy order. A placed child gets its
// anchors and pivot-relative position set from the parent's top-left corner; what a layout does
// not control keeps its value. Layouts run in the UI frame pass (UiFrame.h) every frame, parents
// before the groups inside them, and write only values that changed; setLayout() runs one now.
// Sizes below zero (cells, spacing sums, the own rectangle) are treated as zero, never divided
// by, so no layout produces NaN.

#include "engine/reflect/TypeOf.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace lk {

class UIRect;
struct Rect;

struct Padding {
    LK_RECORD(Padding)
    int left = 0, right = 0, top = 0, bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }

    static void describe(TypeBuilder<Padding>& t) {
        t.field("left", &Padding::left)
            .field("right", &Padding::right)
            .field("top", &Padding::top)
            .field("bottom", &Padding::bottom);
    }
};

class LayoutGroup : public Behaviour {
    LK_CLASS(LayoutGroup, Behaviour)
public:
    LayoutGroup();
    ~LayoutGroup() override;

    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    void setLayout();
    // The size the children need with padding and spacing, for a rectangle of the current
    // width (what ContentSizeFit sizes the rectangle to).
    Vec2 preferredSize() const;

    // The layout groups that exist, in no particular order.
    static const std::vector<LayoutGroup*>& all();

    static void describe(TypeBuilder<LayoutGroup>& t) {
        t.field("padding", &LayoutGroup::padding)
            .field("childAlignment", &LayoutGroup::childAlignment);
    }

protected:
    void onEnable() override;

    // `width` and `height` are the own rectangle's size (never negative).
    virtual void placeChildren(const std::vector<UIRect*>& children, float width, float height) = 0;
    virtual Vec2 preferredSizeFor(const std::vector<UIRect*>& children, float width,
                                  float height) const = 0;
    // The children a layout takes: active, not being destroyed, with a UI rectangle.
    std::vector<UIRect*> layoutChildren() const;

    // Where along `axis` (0 = x to the right, 1 = y downwards) content of `required` size starts
    // inside the padded area of `available` size, by the child alignment.
    float startOffset(int axis, float available, float required) const;
    // Places a child's edge `pos` units from the parent's left (axis 0) or top (axis 1) edge,
    // with `size` units along the axis; a negative size leaves the child's size alone.
    static void setChildAlongAxis(UIRect& child, int axis, float pos, float size);

private:
    std::size_t registryIndex_ = 0;
};

} // namespace lk
