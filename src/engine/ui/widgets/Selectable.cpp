#include "engine/ui/widgets/Selectable.h"

#include "engine/ui/events/EventSystem.h"

namespace lk {

void Selectable::select() {
    EventSystem* system = EventSystem::current();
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
    pointerDown_ = true;
}

void Selectable::onPointerUp(PointerEventData& data) {
    if (data.button == MouseButton::Left) {
        pointerDown_ = false;
    }
}

void Selectable::onPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}

void Selectable::onPointerExit(PointerEventData&) {
    pointerInside_ = false;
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
    if (selected_ && system != nullptr && system->currentSelectedObject() == sceneObject() &&
        !system->alreadySelecting()) {
        system->setSelectedObject(nullptr);
    }
    selected_ = false;
}

} // namespace lk
