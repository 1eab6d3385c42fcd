/*
 * Looks up the input field being edited through the event system's selected object.
 */
#include "engine/ui/widgets/Shortcuts.h"

#include "engine/ui/events/EventSystem.h"
#include "engine/ui/widgets/InputField.h"

namespace lk {

InputField* focusedInputField() {
    EventSystem* system = EventSystem::current();
    SceneObject* selected = system != nullptr ? system->currentSelectedObject() : nullptr;
    if (selected == nullptr) {
        return nullptr;
    }
    InputField* field = selected->getComponent<InputField>();
    // Selection alone is not enough: the field must also be in an edit, active and enabled.
    return field != nullptr && field->isFocused() && field->isActiveAndEnabled() ? field : nullptr;
}

} // namespace lk
