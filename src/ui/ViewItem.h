#pragma once
// UIMgr's record of one view type that has been opened and not destroyed.

#include "engine/object/Handle.h"
#include "engine/scene/Transform.h"
#include "events/MsgValue.h"
#include "ui/UIView.h"
#include "ui/ViewConfig.h"
#include "ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumenkite {

struct ViewItem {
    std::string mId; // the simple name of the view type
    std::int32_t mDepth = 0;
    MsgValue mParam; // the argument of the latest open request
    ViewConfig mConfig;
    ViewState mState = ViewState::None;
    lk::Handle<UIView> mView;
    std::unique_ptr<ViewController> mViewModel;
    // The instance (synchronous load) or the holder the instance is put under (asynchronous).
    lk::Handle<lk::Transform> mRoot;
    // How many views hide this one at the moment.
    std::int32_t mRestrict = 0;
    // The views this one hid when it was shown, so that closing it restores exactly those.
    std::vector<std::string> mHidden;
};

} // namespace lumenkite
