/*
 * Keeps a number within its range and shows it by moving the anchors of the fill and the handle. A
 * press or drag goes through followPointer, which turns the position into a fraction of the track,
 * and setNormalizedValue turns that into a value. Changes from code, the pointer or reloaded
 * fields end in set, which clamps, stores and redraws before it raises the event.
 */
#include "engine/ui/widgets/Slider.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/events/EventData.h"

#include <algorithm>
#include <cmath>

namespace lk {

namespace {

bool vertical(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}
bool reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

} // namespace

float Slider::clampValue(float v) const {
    if (!std::isfinite(v)) {
        v = minValue_;
    }
    // std::clamp requires its bounds in order, while minValue_ may be the larger one.
    float lo = std::min(minValue_, maxValue_);
    float hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
    float next = clampValue(v);
    bool changed = next != value_;
    value_ = next;
    showValue();
    // Raised last, so a listener that reads the slider sees the new value already stored and
    // shown. Setting that same value again from a listener raises nothing more.
    if (changed && notify) {
        onValueChanged.invoke(value_);
    }
}

void Slider::setMinValue(float v) {
    minValue_ = std::isfinite(v) ? v : 0;
    set(value_, true);
}

// The current value is fitted to the new bound and listeners hear of it if it moves: with value 5,
// a maximum of 3 gives 3 and one event.
void Slider::setMaxValue(float v) {
    maxValue_ = std::isfinite(v) ? v : 0;
    set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    set(value_, true);
}

float Slider::normalizedValue() const {
    float range = maxValue_ - minValue_;
    if (range == 0) {
        return 0;
    }
    // Also holds for a reversed range: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue_) / range, 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) {
    if (!std::isfinite(n)) {
        return;
    }
    setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::onEnable() {
    set(value_, false);
}

void Slider::showValue() {
    float n = normalizedValue();
    int axis = vertical(direction) ? 1 : 0;
    if (UIRect* fill = fillRect.get()) {
        Vec2 lo{0, 0};
        Vec2 hi{1, 1};
        // A reversed fill grows from the far end: at n = 0.25 with RightToLeft the anchors run
        // from 0.75 to 1.
        if (reversed(direction)) {
            (axis == 0 ? lo.x : lo.y) = 1 - n;
        } else {
            (axis == 0 ? hi.x : hi.y) = n;
        }
        fill->setAnchorMin(lo);
        fill->setAnchorMax(hi);
    }
    if (UIRect* handle = handleRect.get()) {
        float at = reversed(direction) ? 1 - n : n;
        // Starts from the handle's present anchors so that those across the track stay as they
        // are. Along the track both become the same point.
        Vec2 lo = handle->anchorMin();
        Vec2 hi = handle->anchorMax();
        (axis == 0 ? lo.x : lo.y) = at;
        (axis == 0 ? hi.x : hi.y) = at;
        handle->setAnchorMin(lo);
        handle->setAnchorMax(hi);
    }
}

void Slider::followPointer(const PointerEventData& data) {
    UIRect* track = nullptr;
    for (UIRect* part : {handleRect.get(), fillRect.get()}) {
        if (part != nullptr && part->sceneObject()->parent() != nullptr) {
            track = part->sceneObject()->parent()->uiRect();
            if (track != nullptr) {
                break;
            }
        }
    }
    if (track == nullptr) {
        track = sceneObject()->uiRect();
    }
    if (track == nullptr) {
        return;
    }
    // The camera comes from the press, so a whole drag is measured through the same one.
    Camera* camera = data.pointerPressRaycast.eventCamera.get();
    std::optional<Vec2> local = screenPointToLocalPointInRectangle(*track, data.position, camera);
    Rect r = track->rect();
    int axis = vertical(direction) ? 1 : 0;
    float length = axis == 0 ? r.width : r.height;
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones.
    if (!local || !(length > 0)) {
        return;
    }
    // With r.x = -50, a width of 200 and a local x of 0, n is 50 / 200 = 0.25, or 0.75 after the
    // flip for RightToLeft. Positions beyond the ends are clamped by setNormalizedValue.
    float n = ((axis == 0 ? local->x - r.x : local->y - r.y)) / length;
    setNormalizedValue(reversed(direction) ? 1 - n : n);
}

void Slider::onPointerDown(PointerEventData& data) {
    Selectable::onPointerDown(data);
    if (data.button == MouseButton::Left && isInteractable()) {
        followPointer(data);
    }
}

void Slider::onInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false; // the value follows from the first movement
}

void Slider::onDrag(PointerEventData& data) {
    if (data.button == MouseButton::Left && isInteractable()) {
        followPointer(data);
    }
}

} // namespace lk
