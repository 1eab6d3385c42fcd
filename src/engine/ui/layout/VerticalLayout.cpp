/*
 * Stacks children downwards from an aligned start, adding each height and the gap to a running y.
 * placeChildren() also stores the content height that contentHeight() returns, while
 * preferredSizeFor() measures afresh and stores nothing.
 */
#include "engine/ui/layout/VerticalLayout.h"

#include "engine/scene/UIRect.h"

#include <algorithm>
#include <cmath>

namespace lk {

namespace {

float sane(float v) {
    return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
}

} // namespace

// Holds the result of the last placeChildren() run, so it is zero before the first and does not
// follow later changes until the next.
float VerticalLayout::contentHeight() const {
    return contentHeight_;
}

Vec2 VerticalLayout::preferredSizeFor(const std::vector<UIRect*>& children, float width,
                                      float) const {
    float gap = std::isfinite(spacing) ? spacing : 0;
    float total = 0;
    float widest = 0;
    for (const UIRect* c : children) {
        total += sane(c->rect().height);
        widest = std::max(widest, sane(c->rect().width));
    }
    if (!children.empty()) {
        total += gap * static_cast<float>(children.size() - 1);
    }
    bool expand = childControlWidth && childForceExpandWidth;
    // Expanding children take their width from the group, so they cannot determine it and the
    // given width is returned unchanged.
    return {expand ? width : widest + static_cast<float>(padding.horizontal()),
            total + static_cast<float>(padding.vertical())};
}

void VerticalLayout::placeChildren(const std::vector<UIRect*>& children, float width,
                                   float height) {
    float gap = std::isfinite(spacing) ? spacing : 0;
    float total = 0;
    for (const UIRect* c : children) {
        total += sane(c->rect().height);
    }
    if (!children.empty()) {
        total += gap * static_cast<float>(children.size() - 1);
    }
    // Three children of 50 with a gap of 10 and padding of 5 above and below make total 170 and
    // content height 180. startOffset() gets the 170, as it subtracts the padding itself.
    contentHeight_ = total + static_cast<float>(padding.vertical());
    float y = startOffset(1, height, total);
    float innerWidth = sane(width - static_cast<float>(padding.horizontal()));
    for (UIRect* c : children) {
        // Height and width are both read before the calls below, which rewrite the child's
        // anchors.
        float h = sane(c->rect().height);
        bool expand = childControlWidth && childForceExpandWidth;
        float w = expand ? innerWidth : sane(c->rect().width);
        setChildAlongAxis(*c, 0, startOffset(0, width, w), w);
        setChildAlongAxis(*c, 1, y, h);
        y += h + gap;
    }
}

} // namespace lk
