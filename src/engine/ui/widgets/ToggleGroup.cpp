/*
 * Holds handles to the enabled toggles that joined and enforces the rule between them. A toggle
 * that goes on calls notifyToggleOn(), which switches the others off by writing their state
 * directly, while setAllTogglesOff() and ensureValidState() also go through Toggle::set(), which
 * asks the group back.
 */
#include "engine/ui/widgets/ToggleGroup.h"

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/widgets/Toggle.h"

#include <algorithm>

namespace lk {

// Gives a fresh list without the handles that no longer resolve. Callers loop over this copy, so a
// listener that makes a toggle join or leave does not disturb their iteration.
std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& h : toggles_) {
        if (Toggle* t = h.get()) {
            out.push_back(t);
        }
    }
    return out;
}

void ToggleGroup::registerToggle(Toggle& t) {
    Handle<Toggle> h(&t);
    if (std::find(toggles_.begin(), toggles_.end(), h) == toggles_.end()) {
        toggles_.push_back(h);
    }
}

void ToggleGroup::unregisterToggle(Toggle& t) {
    Handle<Toggle> h(&t);
    std::erase(toggles_, h);
}

void ToggleGroup::notifyToggleOn(Toggle& toggle, bool notify) {
    Handle<Toggle> h(&toggle);
    if (std::find(toggles_.begin(), toggles_.end(), h) == toggles_.end()) {
        log::error("Toggle '{}' is not part of toggle group '{}'",
                   toggle.sceneObject() != nullptr ? toggle.sceneObject()->path() : "?",
                   sceneObject() != nullptr ? sceneObject()->path() : "?");
        return;
    }
    for (Toggle* t : toggles()) {
        if (t != &toggle && t->isOn()) {
            // Direct, not through set(): the group itself is turning the others off.
            t->isOn_ = false;
            t->showState();
            if (notify) {
                t->onValueChanged.invoke(false);
            }
        }
    }
}

bool ToggleGroup::anyTogglesOn() const {
    return firstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles()) {
        if (t->isOn()) {
            out.push_back(t);
        }
    }
    return out;
}

Toggle* ToggleGroup::firstActiveToggle() const {
    for (Toggle* t : toggles()) {
        if (t->isOn()) {
            return t;
        }
    }
    return nullptr;
}

// With switching off forbidden, set(false) would turn the last toggle on again, so the flag is
// raised for the loop and then put back.
void ToggleGroup::setAllTogglesOff(bool notify) {
    bool allowed = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : toggles()) {
        t->set(false, notify);
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::ensureValidState() {
    std::vector<Toggle*> all = toggles();
    if (!allowSwitchOff && !anyTogglesOn() && !all.empty()) {
        // The state is written before the event is raised, so listeners already see the toggle on.
        all.front()->isOn_ = true;
        all.front()->showState();
        all.front()->onValueChanged.invoke(true);
        notifyToggleOn(*all.front());
    }
    // If the second and fourth toggles are on, the list holds those two and only the fourth is
    // turned off. set() allows it because the second is still on.
    std::vector<Toggle*> on = activeToggles();
    for (std::size_t i = 1; i < on.size(); ++i) {
        on[i]->set(false, true);
    }
}

} // namespace lk
