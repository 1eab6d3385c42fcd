#include "components/OutMask.h"

#include "components/Spotlight.h"
#include "engine/scene/PlacementStamp.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/VertexHelper.h"

namespace lumenkite {

namespace {

// Equal within a hundred-thousandth of a unit: small float noise from transforming the corners
// must not count as a move.
bool approximatelyEqual(lk::Vec3 a, lk::Vec3 b) {
    lk::Vec3 d = a - b;
    return dot(d, d) < 9.99999944e-11f;
}

constexpr lk::Vec3 kZero{};

} // namespace

void OutMask::awake() {
    Base::awake();
    _cacheTrans = rectTransform();
}

void OutMask::update() {
    _canRefresh = true;
    _RefreshView();
}

void OutMask::SetTarget(lk::UIRect* target) {
    _canRefresh = true;
    _target = target;
    _RefreshView();
}

void OutMask::markForRebuild() {
    setLayoutDirty();
    setVerticesDirty();
    setMaterialDirty();
}

void OutMask::_RefreshView() {
    if (!_canRefresh) {
        return;
    }
    _canRefresh = false;
    lk::UIRect* target = _target.get();
    if (target == nullptr || target->isDestroying()) {
        _SetTarget(kZero, kZero);
        markForRebuild(); // also when the box was zero already
        return;
    }
    if (_cacheTrans == nullptr) {
        _cacheTrans = rectTransform();
        if (_cacheTrans == nullptr) {
            return; // not a UI object: nothing to place a hole in
        }
    }
    if (target == _boxTarget && lk::PlacementStamp::current() == _boxStamp) {
        return; // nothing has moved: the box is the one worked out last time
    }
    lk::Bounds box = lk::calculateRelativeBounds(*_cacheTrans, *target);
    _boxTarget = target;
    _boxStamp = lk::PlacementStamp::current();
    _SetTarget(box.min, box.max);
}

void OutMask::_SetTarget(lk::Vec3 tarMin, lk::Vec3 tarMax) {
    if (approximatelyEqual(tarMin, _targetMin) && approximatelyEqual(tarMax, _targetMax)) {
        return;
    }
    _targetMin = tarMin;
    _targetMax = tarMax;
    markForRebuild();
}

void OutMask::onPopulateMesh(lk::VertexHelper& vh) {
    if (approximatelyEqual(_targetMin, kZero) && approximatelyEqual(_targetMax, kZero)) {
        Base::onPopulateMesh(vh);
        return;
    }
    vh.clear();
    const lk::UIRect* own = rectTransform();
    if (own == nullptr) {
        return;
    }
    lk::Rect r = own->rect();
    float w = r.width;
    float h = r.height;
    lk::Vec2 p = own->pivot();
    lk::UIVertex v;
    v.color = lk::Color32::from(color());
    auto add = [&](float x, float y) {
        v.position = {x, y, 0};
        vh.addVert(v);
    };
    add(-p.x * w, (1 - p.y) * h);      // 0 outer top-left
    add((1 - p.x) * w, (1 - p.y) * h); // 1 outer top-right
    add((1 - p.x) * w, -p.y * h);      // 2 outer bottom-right
    add(-p.x * w, -p.y * h);           // 3 outer bottom-left
    add(_targetMin.x, _targetMax.y);   // 4 inner top-left
    add(_targetMax.x, _targetMax.y);   // 5 inner top-right
    add(_targetMax.x, _targetMin.y);   // 6 inner bottom-right
    add(_targetMin.x, _targetMin.y);   // 7 inner bottom-left
    vh.addTriangle(4, 0, 1);           // top band
    vh.addTriangle(4, 1, 5);
    vh.addTriangle(5, 1, 2); // right band
    vh.addTriangle(5, 2, 6);
    vh.addTriangle(6, 2, 3); // bottom band
    vh.addTriangle(6, 3, 7);
    vh.addTriangle(7, 3, 0); // left band
    vh.addTriangle(7, 0, 4);
}

bool OutMask::isRaycastLocationValid(lk::Vec2 screenPoint, const lk::Camera* eventCamera) const {
    return spotlight::maskTakesTouch(CanPierce, _target.get(), screenPoint, eventCamera);
}

} // namespace lumenkite
