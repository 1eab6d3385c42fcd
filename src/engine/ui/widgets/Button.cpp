/*
 * Turns a left click or a submit into an onClick call, provided the button is interactable at that
 * moment.
 */
#include "engine/ui/widgets/Button.h"

#include "engine/ui/events/EventData.h"

namespace lk {

void Button::press() {
    if (isInteractable()) {
        onClick.invoke();
    }
}

void Button::onPointerClick(PointerEventData& data) {
    if (data.button == MouseButton::Left) {
        press();
    }
}

void Button::onSubmit(BaseEventData&) {
    press();
}

} // namespace lk
