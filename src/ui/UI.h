#pragma once
// The base component of views. Its two references are for the view's own code to fill and
// use; the view manager neither sets nor reads them.

#include "engine/object/Handle.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace lumenkite {

class UI : public lk::Behaviour {
    LK_CLASS(UI, lk::Behaviour)
public:
    lk::Handle<lk::SceneObject> mObj;
    lk::Handle<lk::Transform> mTrans;

    static void describe(lk::TypeBuilder<UI>& t) {
        t.field("mObj", &UI::mObj).field("mTrans", &UI::mTrans);
    }
};

} // namespace lumenkite
