#pragma once
// The base of the widgets a pointer or keyboard can select: buttons, toggles, sliders,
// dropdowns and input fields. A press with the left button selects the widget (in the current
// event system) while it is interactable.

#include "engine/object/Handle.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/events/Handlers.h"

namespace lk {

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

    bool interactable = true;
    // The graphic that shows the widget (its picture); optional.
    Handle<Graphic> targetGraphic;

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
            .field("targetGraphic", &Selectable::targetGraphic);
    }

protected:
    void onDisable() override;

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
};

} // namespace lk
