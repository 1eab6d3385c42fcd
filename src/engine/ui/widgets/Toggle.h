#pragma once
// An on/off widget: a click (or Return while selected) flips it, if interactable.
//
// In a group, turning a toggle on turns the group's others off; turning the only toggle that is
// on off is refused unless the group allows switching off. onValueChanged is raised with the new
// value whenever the value really changed. The `graphic` (a check mark) is shown while on.

#include "engine/ui/widgets/Selectable.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "engine/ui/widgets/UIEvent.h"

namespace lk {

class Toggle : public Selectable, public PointerClickHandler, public SubmitHandler {
    LK_CLASS(Toggle, Selectable)
public:
    Toggle() = default;

    Handle<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on) { set(on, true); }
    void setIsOnWithoutNotify(bool on) { set(on, false); }

    ToggleGroup* group() const { return group_.get(); }
    // Moves the toggle into `group` (null: out of any group).
    void setGroup(ToggleGroup* group);

    void onPointerClick(PointerEventData& data) override;
    void onSubmit(BaseEventData& data) override;

    static void describe(TypeBuilder<Toggle>& t) {
        t.field("isOn", &Toggle::isOn_)
            .field("group", &Toggle::group_)
            .field("graphic", &Toggle::graphic);
    }

protected:
    void onEnable() override;
    void onDisable() override;
    void onFieldsChanged() override { showState(); }

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showState();
    void flip();

    bool isOn_ = true;
    Handle<ToggleGroup> group_;
    Handle<ToggleGroup> registeredWith_;
};

} // namespace lk
