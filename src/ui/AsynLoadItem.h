#pragma once
// A pending asynchronous load of a view's instance.

#include "engine/scene/SceneObject.h"

#include <functional>
#include <string>

namespace lumenkite {

struct AsynLoadItem {
    std::string mId; // the view id
    // Receives the view id and the delivered instance; cleared when the view is closed before
    // the load finishes, so that the late delivery is not adopted.
    std::function<void(const std::string&, lk::SceneObject*)> mCallBack;

    // The completion of the load: passes the instance (or null) on, if anyone still wants it.
    void LoadCallBack(lk::SceneObject* obj) const {
        if (mCallBack) {
            mCallBack(mId, obj);
        }
    }
};

} // namespace lumenkite
