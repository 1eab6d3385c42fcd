#pragma once
// A choice among options. The caption shows the chosen option; a click opens the list of
// options, a click on one of them chooses it and closes the list.
//
// The list is built from `listTemplate`, an inactive object (usually a child of the dropdown)
// that holds one item: `itemToggle`, a toggle with `itemText`, a label, somewhere inside it. Each
// opening copies the template beside it (on a canvas of its own that sorts above the rest of the
// UI) and the item once per option. Without a template the
// dropdown still holds its options and value; only the list cannot open.
//
// The value is an option index, kept within the options (0 without any); onValueChanged is
// raised with the new index when it changed.

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/widgets/Selectable.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/UIEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace lk {

struct DropdownOption {
    LK_RECORD(DropdownOption)
    std::string text;
    std::shared_ptr<Sprite> image;

    static void describe(TypeBuilder<DropdownOption>& t) {
        t.field("text", &DropdownOption::text).field("image", &DropdownOption::image);
    }
};

class Dropdown : public Selectable, public PointerClickHandler, public SubmitHandler {
    LK_CLASS(Dropdown, Selectable)
public:
    Dropdown() = default;

    Handle<TextLabel> captionText;
    Handle<Image> captionImage;
    Handle<SceneObject> listTemplate;
    Handle<Toggle> itemToggle;
    Handle<TextLabel> itemText;
    UIEvent<int> onValueChanged;

    const std::vector<DropdownOption>& options() const { return options_; }
    void setOptions(std::vector<DropdownOption> options);
    void addOptions(const std::vector<std::string>& texts);
    void clearOptions();

    int value() const { return value_; }
    void setValue(int v) { set(v, true); }
    void setValueWithoutNotify(int v) { set(v, false); }
    void refreshShownValue();

    bool isExpanded() const { return list_.get() != nullptr; }
    // Opens the list; false (with an error) when the template is missing or unusable.
    bool show();
    void hide();
    // The open list's option items, in option order (empty while closed).
    std::vector<Toggle*> shownItems() const;

    void onPointerClick(PointerEventData& data) override;
    void onSubmit(BaseEventData& data) override;

    static void describe(TypeBuilder<Dropdown>& t) {
        t.field("captionText", &Dropdown::captionText)
            .field("captionImage", &Dropdown::captionImage)
            .field("listTemplate", &Dropdown::listTemplate)
            .field("itemToggle", &Dropdown::itemToggle)
            .field("itemText", &Dropdown::itemText)
            .field("options", &Dropdown::options_)
            .field("value", &Dropdown::value_);
    }

protected:
    void onEnable() override { refreshShownValue(); }
    void onDisable() override;
    void onFieldsChanged() override { set(value_, false); }

private:
    void set(int v, bool notify);
    void toggleList();

    std::vector<DropdownOption> options_;
    int value_ = 0;
    Handle<SceneObject> list_;
    std::vector<Handle<Toggle>> items_;
};

} // namespace lk
