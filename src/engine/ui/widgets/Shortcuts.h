#pragma once
// Whether keys may act as shortcuts this frame. While a text field has the keyboard (an input
// field of the current event system is being edited), Delete, the arrows, Control and letters
// belong to the text being typed, so a screen's shortcuts (delete the selection, move it, undo)
// must leave them alone:
//
//     if (lk::shortcutsAllowed() && input.getKeyUp(lk::Key::Delete)) { deleteSelection(); }

namespace lk {

class InputField;

// The input field being edited in the current event system, or null.
InputField* focusedInputField();

// No input field is being edited.
inline bool shortcutsAllowed() {
    return focusedInputField() == nullptr;
}

} // namespace lk
