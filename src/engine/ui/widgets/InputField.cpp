/*
 * Edits a line of text between an activation and a deactivation, and reports changes through
 * onValueChanged and the end through onEndEdit. Selecting or left-clicking starts an edit;
 * deselecting, disabling, Return or Escape ends it. While focused, onUpdateSelected() applies the
 * player's input to text_ at caret_, a byte offset that is moved by whole characters.
 */
#include "engine/ui/widgets/InputField.h"

#include "engine/player/Player.h"
#include "engine/ui/events/EventData.h"

#include <algorithm>

namespace lk {

void InputField::set(std::string_view t, bool notify) {
    // Filtering comes before the comparison, so input that filters down to the current text leaves
    // the caret alone and raises nothing.
    std::string filtered = filterText(contentType_, t, characterLimit_);
    if (filtered == text_) {
        return;
    }
    text_ = std::move(filtered);
    caret_ = text_.size();
    show();
    if (notify) {
        onValueChanged.invoke(text_);
    }
}

void InputField::setContentType(ContentType type) {
    contentType_ = type;
    setText(text_);
}

void InputField::setCharacterLimit(int limit) {
    // Negative limits become 0, which type() treats as no limit.
    characterLimit_ = std::max(limit, 0);
    setText(text_);
}

// Converts a character count to a byte offset and stops at the end of the text: 5 on "abc" gives
// 3.
void InputField::setCaretPosition(std::size_t characters) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < characters && at < text_.size(); ++i) {
        at = nextCharacter(text_, at);
    }
    caret_ = at;
}

// Does not go through set(), which would return early on unchanged text and skip the refresh of
// label and placeholder. No event is raised.
void InputField::onFieldsChanged() {
    text_ = filterText(contentType_, text_, characterLimit_);
    caret_ = text_.size();
    show();
}

void InputField::show() {
    if (TextLabel* label = textComponent.get()) {
        label->setText(text_);
    }
    if (Graphic* p = placeholder.get()) {
        p->setEnabled(text_.empty());
    }
}

void InputField::activateInputField() {
    // A further click during an edit stops here, so it neither moves the caret nor replaces the
    // text that Escape restores.
    if (focused_ || readOnly || !isInteractable()) {
        return;
    }
    focused_ = true;
    textAtStart_ = text_;
    caret_ = text_.size();
}

void InputField::deactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared before the event, so a listener that deactivates the field again does not raise
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.invoke(text_);
}

void InputField::onSelect(BaseEventData& data) {
    Selectable::onSelect(data);
    activateInputField();
}

void InputField::onDeselect(BaseEventData& data) {
    deactivateInputField();
    Selectable::onDeselect(data);
}

void InputField::onPointerClick(PointerEventData& data) {
    if (data.button == MouseButton::Left) {
        activateInputField();
    }
}

void InputField::onDisable() {
    deactivateInputField();
    Selectable::onDisable();
}

void InputField::changed() {
    show();
    onValueChanged.invoke(text_);
}

// Inserts what fits and is accepted, then raises one change for the whole input. With a limit of
// 5, typing "xyz" after "abcd" adds only "x". Each character is checked against the text including
// those just inserted.
void InputField::type(std::string_view typed) {
    std::size_t count = characterCount(text_);
    bool any = false;
    for (std::size_t i = 0; i < typed.size(); i = nextCharacter(typed, i)) {
        if (characterLimit_ > 0 && count >= static_cast<std::size_t>(characterLimit_)) {
            break;
        }
        char32_t c = decodeAt(typed, i);
        if (!acceptsCharacter(contentType_, text_, caret_, c)) {
            continue;
        }
        std::string_view piece = typed.substr(i, nextCharacter(typed, i) - i);
        text_.insert(caret_, piece);
        caret_ += piece.size();
        ++count;
        any = true;
    }
    if (any) {
        changed();
    }
}

void InputField::onUpdateSelected(BaseEventData& data) {
    if (!focused_) {
        return;
    }
    Player* p = Player::current();
    if (p == nullptr) {
        return;
    }
    const Input& in = p->input();
    type(in.inputString());
    if (in.getKeyDown(Key::Backspace) && caret_ > 0) {
        std::size_t from = previousCharacter(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        changed();
    }
    if (in.getKeyDown(Key::Delete) && caret_ < text_.size()) {
        text_.erase(caret_, nextCharacter(text_, caret_) - caret_);
        changed();
    }
    if (in.getKeyDown(Key::LeftArrow)) {
        caret_ = previousCharacter(text_, caret_);
    }
    if (in.getKeyDown(Key::RightArrow)) {
        caret_ = nextCharacter(text_, caret_);
    }
    if (in.getKeyDown(Key::Home)) {
        caret_ = 0;
    }
    if (in.getKeyDown(Key::End)) {
        caret_ = text_.size();
    }
    // The old text is restored before the edit ends, so onEndEdit receives it. onValueChanged is
    // raised only if the text had really changed.
    if (in.getKeyDown(Key::Escape)) {
        if (text_ != textAtStart_) {
            text_ = textAtStart_;
            caret_ = text_.size();
            changed();
        }
        deactivateInputField();
    } else if (in.getKeyDown(Key::Return)) {
        deactivateInputField();
    }
    data.use();
}

} // namespace lk
