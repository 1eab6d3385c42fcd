#pragma once
// A one-line text box.
//
// Selecting the field (a press on it) starts editing; while editing, each frame's typed text is
// inserted at the caret (characters the content type refuses, and any beyond the character
// limit, are left out), Backspace and Delete remove the character before and after the caret,
// Left, Right, Home and End move it, Return ends the edit and Escape ends it with the text as it
// was when the edit began. Deselecting also ends the edit. onValueChanged is raised with the new
// text whenever it changed; onEndEdit with the text when an edit ends. Text set by code is
// filtered by the same rules. `textComponent` shows the text, `placeholder` is shown while it is
// empty.

#include "engine/ui/TextLabel.h"
#include "engine/ui/widgets/Selectable.h"
#include "engine/ui/widgets/TextEditing.h"
#include "engine/ui/widgets/UIEvent.h"

#include <string>

namespace lk {

class InputField : public Selectable, public UpdateSelectedHandler, public PointerClickHandler {
    LK_CLASS(InputField, Selectable)
public:
    InputField() = default;

    Handle<TextLabel> textComponent;
    Handle<Graphic> placeholder;
    bool readOnly = false;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(std::string_view t) { set(t, true); }
    void setTextWithoutNotify(std::string_view t) { set(t, false); }
    ContentType contentType() const { return contentType_; }
    void setContentType(ContentType type);
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int limit);

    bool isFocused() const { return focused_; }
    // The caret as a character index into the text.
    std::size_t caretPosition() const {
        return characterCount(std::string_view(text_).substr(0, caret_));
    }
    void setCaretPosition(std::size_t characters);
    void activateInputField();
    void deactivateInputField();

    void onSelect(BaseEventData& data) override;
    void onDeselect(BaseEventData& data) override;
    void onUpdateSelected(BaseEventData& data) override;
    void onPointerClick(PointerEventData& data) override;

    static void describe(TypeBuilder<InputField>& t) {
        t.field("text", &InputField::text_)
            .field("contentType", &InputField::contentType_)
            .field("characterLimit", &InputField::characterLimit_)
            .field("readOnly", &InputField::readOnly)
            .field("textComponent", &InputField::textComponent)
            .field("placeholder", &InputField::placeholder);
    }

protected:
    void onEnable() override { show(); }
    void onDisable() override;
    void onFieldsChanged() override;

private:
    void set(std::string_view t, bool notify);
    void type(std::string_view typed);
    void changed();
    void show();

    std::string text_;
    ContentType contentType_ = ContentType::Standard;
    int characterLimit_ = 0;
    bool focused_ = false;
    std::size_t caret_ = 0; // byte offset, on a character boundary
    std::string textAtStart_;
};

} // namespace lk
