#pragma once
// Places the children one under the other, top to bottom in hierarchy order, each at its own
// height, `spacing` apart. Across, a child keeps its width and sits by the child alignment, or,
// with `childControlWidth` and `childForceExpandWidth`, spans the padded width. Heights below
// zero count as zero.

#include "engine/ui/layout/LayoutGroup.h"

namespace lk {

class VerticalLayout : public LayoutGroup {
    LK_CLASS(VerticalLayout, LayoutGroup)
public:
    VerticalLayout() = default;

    float spacing = 0;
    bool childControlWidth = false;
    bool childForceExpandWidth = true;

    // The height the children take with padding and spacing.
    float contentHeight() const;

    static void describe(TypeBuilder<VerticalLayout>& t) {
        t.field("spacing", &VerticalLayout::spacing)
            .field("childControlWidth", &VerticalLayout::childControlWidth)
            .field("childForceExpandWidth", &VerticalLayout::childForceExpandWidth);
    }

protected:
    void placeChildren(const std::vector<UIRect*>& children, float width, float height) override;
    Vec2 preferredSizeFor(const std::vector<UIRect*>& children, float width,
                          float height) const override;

private:
    float contentHeight_ = 0;
};

} // namespace lk
