#pragma once
// A value between minValue and maxValue, set by code or by pressing and dragging along the
// slider. The fill rectangle grows to the value and the handle sits at it (both optional, and
// best children of containers that span the slider's track).
//
// Values are clamped to the range (a reversed range is taken in order) and rounded when
// wholeNumbers; onValueChanged is raised only when the value changed. The pointer position maps
// to a value through the handle's parent rectangle, else the fill's parent, else the slider's
// own; a rectangle of no length maps nothing.

#include "engine/reflect/EnumNames.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/widgets/Selectable.h"
#include "engine/ui/widgets/UIEvent.h"

namespace lk {

enum class SliderDirection : int {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3
};

LK_ENUM_NAMES(SliderDirection, {"LeftToRight", SliderDirection::LeftToRight},
              {"RightToLeft", SliderDirection::RightToLeft},
              {"BottomToTop", SliderDirection::BottomToTop},
              {"TopToBottom", SliderDirection::TopToBottom})

class Slider : public Selectable, public InitializePotentialDragHandler, public DragHandler {
    LK_CLASS(Slider, Selectable)
public:
    Slider() = default;

    Handle<UIRect> fillRect;
    Handle<UIRect> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    UIEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool on);

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    // 0..1 across the range; 0 for an empty range.
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void onPointerDown(PointerEventData& data) override;
    void onInitializePotentialDrag(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;

    static void describe(TypeBuilder<Slider>& t) {
        t.field("fillRect", &Slider::fillRect)
            .field("handleRect", &Slider::handleRect)
            .field("direction", &Slider::direction)
            .field("minValue", &Slider::minValue_)
            .field("maxValue", &Slider::maxValue_)
            .field("wholeNumbers", &Slider::wholeNumbers_)
            .field("value", &Slider::value_);
    }

protected:
    void onEnable() override;
    void onFieldsChanged() override { set(value_, false); }

private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    void showValue();
    void followPointer(const PointerEventData& data);

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

} // namespace lk
