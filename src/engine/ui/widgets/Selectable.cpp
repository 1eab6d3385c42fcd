/*
 * Tracks whether the pointer is over a widget, whether the left button is held on it and whether
 * it is selected, and tints the target graphic to match. Pointer handlers change a flag and then
 * call showState, which derives the state afresh through currentState. Selection goes through the
 * event system, and selected_ changes when onSelect or onDeselect comes back.
 */
#include "engine/ui/widgets/Selectable.h"

#include "engine/ui/events/EventSystem.h"

namespace lk {

Selectable::State Selectable::currentState() const {
    if (!interactable) {
        return State::Disabled;
    }
    // Both flags are needed: dragging off a held widget shows Normal, and coming back shows
    // Pressed again until the button is released.
    if (pointerDown_ && pointerInside_) {
        return State::Pressed;
    }
    return pointerInside_ ? State::Highlighted : State::Normal;
}

void Selectable::setInteractable(bool value) {
    interactable = value;
    showState();
}

void Selectable::showState() {
    Graphic* graphic = targetGraphic.get();
    if (transition != Transition::ColorTint || graphic == nullptr) {
        return;
    }
    switch (currentState()) {
    case State::Normal:
        graphic->setStateTint(colors.normalColor);
        break;
    case State::Highlighted:
        graphic->setStateTint(colors.highlightedColor);
        break;
    case State::Pressed:
        graphic->setStateTint(colors.pressedColor);
        break;
    case State::Disabled:
        graphic->setStateTint(colors.disabledColor);
        break;
    }
}

void Selectable::select() {
    EventSystem* system = EventSystem::current();
    // No new selection is started while the event system is still carrying one out.
    if (system != nullptr && !system->alreadySelecting()) {
        system->setSelectedObject(sceneObject());
    }
}

void Selectable::onPointerDown(PointerEventData& data) {
    if (data.button != MouseButton::Left) {
        return;
    }
    if (isInteractable()) {
        EventSystem* system =
            data.eventSystem != nullptr ? data.eventSystem : EventSystem::current();
        if (system != nullptr && !system->alreadySelecting()) {
            system->setSelectedObject(sceneObject(), data);
        }
    }
    // The press is recorded even while the widget is not interactable, so one enabled during the
    // hold shows Pressed at once.
    pointerDown_ = true;
    showState();
}

void Selectable::onPointerUp(PointerEventData& data) {
    if (data.button == MouseButton::Left) {
        pointerDown_ = false;
    }
    showState();
}

void Selectable::onPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    showState();
}

void Selectable::onPointerExit(PointerEventData&) {
    pointerInside_ = false;
    showState();
}

void Selectable::onSelect(BaseEventData&) {
    selected_ = true;
}

void Selectable::onDeselect(BaseEventData&) {
    selected_ = false;
}

void Selectable::onDisable() {
    pointerInside_ = false;
    pointerDown_ = false;
    EventSystem* system = EventSystem::current();
    // Clears the event system's selection only if it is still this object, so a selection that has
    // moved elsewhere survives.
    if (selected_ && system != nullptr && system->currentSelectedObject() == sceneObject() &&
        !system->alreadySelecting()) {
        system->setSelectedObject(nullptr);
    }
    // Reset here as well, since the branch above may be skipped and then brings no onDeselect.
    selected_ = false;
    showState();
}

} // namespace lk
