/*
 * Switches an editor tab with its toggle. awake finds the toggle on the same object and listens to
 * it; each change then goes to Select, which shows or hides the panel and recolours the picture.
 */
#include "editor/TableButton.h"

#include "engine/scene/SceneObject.h"

namespace lumenkite {

namespace {

constexpr lk::Color kGreen{0, 1, 0, 1};

} // namespace

void TableButton::awake() {
    lk::Toggle* toggle = sceneObject()->getComponent<lk::Toggle>();
    mTaggle = toggle;
    if (toggle == nullptr) {
        return;
    }
    lk::Handle<TableButton> self(this);
    toggle->onValueChanged.addListener([self](bool isOn) {
        if (TableButton* tab = self.get()) {
            tab->Select(isOn);
        }
    });
    // Only the colour is set at the start; the panel is left alone until the toggle changes.
    if (lk::Image* bg = mBg.get()) {
        bg->setColor(toggle->isOn() ? kGreen : lk::Color::white());
    }
}

void TableButton::Select(bool isOn) {
    if (lk::SceneObject* panel = mShowObj.get()) {
        panel->setActive(isOn);
    }
    if (lk::Image* bg = mBg.get()) {
        bg->setColor(isOn ? kGreen : lk::Color::white());
    }
}

} // namespace lumenkite
