#pragma once
// The base of the widgets a pointer or keyboard can select: buttons, toggles, sliders,
// dropdowns and input fields. A press with the left button selects the widget (in the current
// event system) while it is interactable.

#include "engine/object/Handle.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/events/Handlers.h"

namespace lk {

// The colours a widget's target graphic is tinted by in each state (ColorTint transition).
struct ColorBlock {
    LK_RECORD(ColorBlock)
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void describe(TypeBuilder<ColorBlock>& t) {
        t.field("normalColor", &ColorBlock::normalColor)
            .field("highlightedColor", &ColorBlock::highlightedColor)
            .field("pressedColor", &ColorBlock::pressedColor)
            .field("disabledColor", &ColorBlock::disabledColor);
    }
};

class Selectable : public Behaviour,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler,
                   public DeselectHandler {
    LK_CLASS(Selectable, Behaviour)
public:
    Selectable() = default;

    // How the widget shows its state: not at all, or by tinting the target graphic with one of
    // `colors` (normal; highlighted while the pointer is over it; pressed while the left button
    // is held on it with the pointer over it; disabled while not interactable).
    enum class Transition : std::int32_t { None = 0, ColorTint = 1 };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    // The graphic that shows the widget (its picture); optional.
    Handle<Graphic> targetGraphic;
    Transition transition = Transition::None;
    ColorBlock colors;

    // Sets `interactable` and shows the state it gives.
    void setInteractable(bool value);
    State currentState() const;

    // Interactable and active and enabled.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return selected_; }
    // Selects this widget in the current event system.
    void select();

    void onPointerDown(PointerEventData& data) override;
    void onPointerUp(PointerEventData& data) override;
    void onPointerEnter(PointerEventData& data) override;
    void onPointerExit(PointerEventData& data) override;
    void onSelect(BaseEventData& data) override;
    void onDeselect(BaseEventData& data) override;

    static void describe(TypeBuilder<Selectable>& t) {
        t.field("interactable", &Selectable::interactable)
            .field("targetGraphic", &Selectable::targetGraphic)
            .field("transition", &Selectable::transition)
            .field("colors", &Selectable::colors);
    }

protected:
    void onDisable() override;
    // Tints the target graphic for the current state (ColorTint); called on every change.
    void showState();

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
};

} // namespace lk
