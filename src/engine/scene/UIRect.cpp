/*
 * Derives a UI element's size and local position from its anchors, pivot, size delta and anchored
 * position. Sizes are computed on demand through the chain of UI parents, while the local position
 * is stored and must be renewed after each change. The setters therefore end in refreshLayout,
 * which also notifies listeners and continues into UI children.
 */
#include "engine/scene/UIRect.h"

#include "engine/scene/SceneObject.h"

namespace lk {

namespace {
constexpr Vec2 lerp(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
} // namespace

// Only a direct parent with a UI rectangle counts; otherwise a default Rect is used.
Rect UIRect::parentRect() const {
    SceneObject* owner = sceneObject();
    if (owner != nullptr && owner->parent() != nullptr) {
        if (UIRect* p = owner->parent()->uiRect()) {
            return p->rect();
        }
    }
    return {};
}

// The pivot picks the point between the two anchors. In a parent with x -100 and width 200,
// anchors 0 and 1 with pivot 0.5 give -100 + 200 * 0.5 = 0.
Vec2 UIRect::anchorReference() const {
    Rect p = parentRect();
    Vec2 anchor = lerp(anchorMin_, anchorMax_, pivot_);
    return {p.x + p.width * anchor.x, p.y + p.height * anchor.y};
}

Rect UIRect::rect() const {
    Rect p = parentRect();
    // Anchors 0 and 1 in a parent 200 wide with a size delta of -20 give a width of 180; with
    // pivot 0.5 the rectangle then starts at x = -90.
    Vec2 size{sizeDelta_.x + (anchorMax_.x - anchorMin_.x) * p.width,
              sizeDelta_.y + (anchorMax_.y - anchorMin_.y) * p.height};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void UIRect::refreshLayout() {
    PlacementStamp::bump();
    Vec2 ref = anchorReference();
    Vec3 local = localPosition();
    // Calls the base version on purpose: the override would recompute the anchored position and
    // call refreshLayout again without end. z is not governed by anchors and is kept.
    Transform::setLocalPosition(
        {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, local.z});
    notifyListeners();
    if (SceneObject* owner = sceneObject()) {
        for (std::size_t i = 0; i < owner->childCount(); ++i) {
            if (UIRect* c = owner->child(i)->uiRect()) {
                c->refreshLayout();
            }
        }
    }
}

void UIRect::notifyListeners() const {
    if (SceneObject* owner = sceneObject()) {
        // Iterates over the live component list, so onRectChanged must not add or remove
        // components on this object.
        for (const auto& c : owner->components()) {
            if (auto* listener = dynamic_cast<UIRectListener*>(c.get())) {
                listener->onRectChanged();
            }
        }
    }
}

void UIRect::setLocalPosition(Vec3 p) {
    Vec2 ref = anchorReference();
    // Solves for the offset that leads to the wanted position: with a reference of -100, x = -70
    // gives 30. refreshLayout keeps the old z, so the new one is written afterwards.
    anchoredPosition_ = {p.x - ref.x, p.y - ref.y};
    refreshLayout();
    Transform::setLocalPosition({localPosition().x, localPosition().y, p.z});
}

// The size delta and anchored position stay as they are, so moving an anchor can both move and
// resize the rectangle.
void UIRect::setAnchorMin(Vec2 v) {
    anchorMin_ = v;
    refreshLayout();
}

void UIRect::setAnchorMax(Vec2 v) {
    anchorMax_ = v;
    refreshLayout();
}

void UIRect::setAnchoredPosition(Vec2 v) {
    anchoredPosition_ = v;
    refreshLayout();
}

void UIRect::setSizeDelta(Vec2 v) {
    sizeDelta_ = v;
    refreshLayout();
}

void UIRect::setPivot(Vec2 v) {
    pivot_ = v;
    refreshLayout();
}

// Inverts the size formula in rect(): for 150 in a parent 200 wide with anchors 0 and 1, the size
// delta becomes -50. Any axis other than 0 is taken as vertical.
void UIRect::setSizeWithCurrentAnchors(int axis, float size) {
    Rect p = parentRect();
    if (axis == 0) {
        sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * p.width;
    } else {
        sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * p.height;
    }
    refreshLayout();
}

std::array<Vec3, 4> UIRect::worldCorners() const {
    Rect r = rect();
    // Taken once, so the four corners share a single walk up the parents.
    WorldFrame frame = worldFrame();
    return {frame.toWorld({r.x, r.y, 0}), frame.toWorld({r.x, r.y + r.height, 0}),
            frame.toWorld({r.x + r.width, r.y + r.height, 0}),
            frame.toWorld({r.x + r.width, r.y, 0})};
}

} // namespace lk
