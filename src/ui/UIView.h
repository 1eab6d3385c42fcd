#pragma once
// The component on the root of every view template. A view type derives from it; the simple
// name of that type is the view's id in UIMgr and in the view configuration.

#include "ui/UI.h"
#include "ui/ViewController.h"

#include <cstdint>

namespace lumenkite {

class UIView : public UI {
    LK_CLASS(UIView, UI)
public:
    // The controller of this view, set by UIMgr when the view's instance arrives and cleared
    // when its record is destroyed. Not serialized: controllers are not engine objects.
    ViewController* mViewModel = nullptr;

    // Told the view's depth whenever UIMgr gives it one. It does not change the drawing order;
    // a view type that wants its depth on screen (a canvas sorting order) overrides it.
    virtual void UpdateDepth(std::int32_t /*depth*/) {}

    static void describe(lk::TypeBuilder<UIView>&) {}
};

} // namespace lumenkite
