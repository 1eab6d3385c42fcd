#pragma once
// A tab of the editor: a toggle that shows its panel while it is on and colours its picture
// green (on) or white (off).

#include "engine/object/Handle.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/widgets/Toggle.h"

namespace lumenkite {

class TableButton : public lk::Behaviour {
    LK_CLASS(TableButton, lk::Behaviour)
public:
    // Shown while the tab is on; may be unset.
    lk::Handle<lk::SceneObject> mShowObj;
    // The tab's picture; may be unset.
    lk::Handle<lk::Image> mBg;
    // The toggle on the tab's own object, found when the tab is created.
    lk::Handle<lk::Toggle> mTaggle;

    void awake() override;
    void Select(bool isOn);

    static void describe(lk::TypeBuilder<TableButton>& t) {
        t.field("mShowObj", &TableButton::mShowObj).field("mBg", &TableButton::mBg);
    }
};

} // namespace lumenkite
