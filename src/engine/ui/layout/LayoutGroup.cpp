/*
 * Keeps a registry of the existing layout groups and holds the steps that concrete layouts share.
 * setLayout() and preferredSize() gather the children and the own size, then hand both to the
 * subclass's placeChildren() or preferredSizeFor(). Those call back into startOffset() for
 * alignment and setChildAlongAxis() for writing a child.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/UiFrame.h"

#include <algorithm>
#include <cmath>

namespace lk {

namespace {

// A function-local static is built on first use, so a group can register however early it is
// constructed.
std::vector<LayoutGroup*>& groups() {
    static std::vector<LayoutGroup*> list;
    return list;
}

float sane(float v) {
    return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
}

bool near(float a, float b) {
    return std::fabs(a - b) <= 1e-4f;
}

} // namespace

LayoutGroup::LayoutGroup() {
    auto& list = groups();
    registryIndex_ = list.size();
    list.push_back(this);
}

// Removes in constant time: the last group moves into the freed slot and takes over its index.
// When this group is itself the last, both writes change nothing.
LayoutGroup::~LayoutGroup() {
    auto& list = groups();
    LayoutGroup* last = list.back();
    list[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    list.pop_back();
}

const std::vector<LayoutGroup*>& LayoutGroup::all() {
    return groups();
}

void LayoutGroup::onEnable() {
    UiFrame::ensureInstalled();
}

std::vector<UIRect*> LayoutGroup::layoutChildren() const {
    std::vector<UIRect*> children;
    SceneObject* o = sceneObject();
    if (o == nullptr) {
        return children;
    }
    for (std::size_t i = 0; i < o->childCount(); ++i) {
        SceneObject* c = o->child(i);
        if (c->activeSelf() && !c->isDestroying()) {
            if (UIRect* r = c->uiRect()) {
                children.push_back(r);
            }
        }
    }
    return children;
}

void LayoutGroup::setLayout() {
    SceneObject* o = sceneObject();
    UIRect* own = o != nullptr ? o->uiRect() : nullptr;
    if (own == nullptr) {
        return;
    }
    Rect r = own->rect();
    placeChildren(layoutChildren(), sane(r.width), sane(r.height));
}

Vec2 LayoutGroup::preferredSize() const {
    SceneObject* o = sceneObject();
    UIRect* own = o != nullptr ? o->uiRect() : nullptr;
    if (own == nullptr) {
        return {};
    }
    Rect r = own->rect();
    return preferredSizeFor(layoutChildren(), sane(r.width), sane(r.height));
}

// The room left after padding and content is shared out by the alignment: 400 available, padding
// 10 left and 30 right, content 200 and a fraction of 0.5 give 10 + 160 * 0.5 = 90. Content larger
// than the room makes the share negative, so it can start before the padding.
float LayoutGroup::startOffset(int axis, float available, float required) const {
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float lead = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float fraction = axis == 0 ? anchorFractionX(childAlignment) : anchorFractionY(childAlignment);
    return lead + (available - pad - required) * fraction;
}

void LayoutGroup::setChildAlongAxis(UIRect& child, int axis, float pos, float size) {
    Vec2 anchor{0, 1};
    if (!(child.anchorMin() == anchor)) {
        child.setAnchorMin(anchor);
    }
    if (!(child.anchorMax() == anchor)) {
        child.setAnchorMax(anchor);
    }
    Vec2 sizeDelta = child.sizeDelta();
    if (size >= 0) {
        float& s = axis == 0 ? sizeDelta.x : sizeDelta.y;
        if (!near(s, size)) {
            s = size;
            child.setSizeDelta(sizeDelta);
        }
    }
    // Read again after the write above, because the pivot offset must use the size the child now
    // has.
    float own = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
    Vec2 p = child.anchoredPosition();
    if (axis == 0) {
        float x = pos + own * child.pivot().x;
        if (!near(p.x, x)) {
            child.setAnchoredPosition({x, p.y});
        }
    } else {
        // Positions count downwards but the child's y runs upwards, hence the signs: pos 20,
        // height 50 and pivot 0.5 give -20 - 25 = -45.
        float y = -pos - own * (1 - child.pivot().y);
        if (!near(p.y, y)) {
            child.setAnchoredPosition({p.x, y});
        }
    }
}

} // namespace lk
