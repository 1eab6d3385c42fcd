/*
 * Clicks, submits and the public setters all reach set(), which applies the group's rule, then
 * updates the graphic and raises the event. Enabling the toggle joins its group and disabling
 * leaves it, so a group lists a toggle only while it is enabled.
 */
#include "engine/ui/widgets/Toggle.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/widgets/ToggleGroup.h"

namespace lk {

void Toggle::setGroup(ToggleGroup* group) {
    // group_ is the group wanted, registeredWith_ the one that lists the toggle now. They differ
    // while the toggle is disabled, and onEnable() uses group_ to join again.
    if (ToggleGroup* old = registeredWith_.get(); old != nullptr && old != group) {
        old->unregisterToggle(*this);
        registeredWith_ = nullptr;
    }
    group_ = group;
    if (group != nullptr && isActiveAndEnabled()) {
        group->registerToggle(*this);
        registeredWith_ = group;
        if (isOn_) {
            group->notifyToggleOn(*this);
        }
    }
}

void Toggle::onEnable() {
    setGroup(group_.get());
    showState();
}

void Toggle::onDisable() {
    if (ToggleGroup* g = registeredWith_.get()) {
        g->unregisterToggle(*this);
    }
    registeredWith_ = nullptr;
    Selectable::onDisable();
}

void Toggle::set(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    bool before = isOn_;
    isOn_ = on;
    ToggleGroup* g = registeredWith_.get();
    if (g != nullptr && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // isOn_ is already false here when switching off, so anyTogglesOn() sees only the others.
        // If none is on, isOn_ returns to true, equals `before`, and no event is raised.
        if (isOn_ || (!g->anyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true; // the last toggle on stays on
            g->notifyToggleOn(*this, notify);
        }
    }
    showState();
    if (notify && isOn_ != before) {
        onValueChanged.invoke(isOn_);
    }
}

void Toggle::showState() {
    if (Graphic* g = graphic.get()) {
        g->setEnabled(isOn_);
    }
}

void Toggle::flip() {
    if (isInteractable()) {
        setIsOn(!isOn_);
    }
}

void Toggle::onPointerClick(PointerEventData& data) {
    if (data.button == MouseButton::Left) {
        flip();
    }
}

void Toggle::onSubmit(BaseEventData&) {
    flip();
}

} // namespace lk
