#pragma once
// Keeps at most one of its toggles on. Without `allowSwitchOff` exactly one is on once the group
// has toggles: when the group starts, none being on turns the first on, and several being on
// keep only the first.

#include "engine/object/Handle.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace lk {

class Toggle;

class ToggleGroup : public Behaviour {
    LK_CLASS(ToggleGroup, Behaviour)
public:
    ToggleGroup() = default;

    bool allowSwitchOff = false;

    // Tells the group that `toggle` is on: every other toggle of the group goes off (raising
    // their value changes when `notify`). A toggle of another group is refused with an error.
    void notifyToggleOn(Toggle& toggle, bool notify = true);
    bool anyTogglesOn() const;
    std::vector<Toggle*> activeToggles() const;
    Toggle* firstActiveToggle() const;
    void setAllTogglesOff(bool notify = true);
    // The toggles registered, in the order they joined.
    std::vector<Toggle*> toggles() const;
    // Applies the rule above now.
    void ensureValidState();

    static void describe(TypeBuilder<ToggleGroup>& t) {
        t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    }

protected:
    void start() override { ensureValidState(); }

private:
    friend class Toggle;
    void registerToggle(Toggle& t);
    void unregisterToggle(Toggle& t);

    std::vector<Handle<Toggle>> toggles_;
};

} // namespace lk
