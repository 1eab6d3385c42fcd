#pragma once
// Binding the editor's buttons to its components' operations: the listener reaches the
// component through a weak handle, so a click after the component is gone does nothing.

#include "engine/object/Handle.h"
#include "engine/ui/widgets/Button.h"

namespace lumenkite {

// Calls `action` of `owner` on every click of `button` (nothing when the button is not set).
template <class Owner, class Result>
void BindClick(const lk::Handle<lk::Button>& button, Owner* owner, Result (Owner::*action)()) {
    lk::Button* b = button.get();
    if (b == nullptr) {
        return;
    }
    lk::Handle<Owner> self(owner);
    b->onClick.addListener([self, action] {
        if (Owner* o = self.get()) {
            (o->*action)();
        }
    });
}

} // namespace lumenkite
