#pragma once
// The base of view controllers: the object that receives a view's open, close and destroy events.
// UIMgr creates one per view record, from the view's configuration, and keeps it until the record
// is destroyed; the base versions of the events do nothing.

#include "engine/object/Handle.h"
#include "events/MsgValue.h"

namespace lumenkite {

class UIView;

class ViewController {
public:
    virtual ~ViewController() = default;

    // The view this controller drives; absent until the view's instance has arrived.
    lk::Handle<UIView> mView;

    // Once, when the view's instance has arrived, before the first Open.
    virtual void Init() {}
    // Every time the view is shown, with the argument of the latest open request.
    virtual void Open(const MsgValue& /*param*/) {}
    // When the view is closed but kept for reopening.
    virtual void Close() {}
    // When the view is closed for good (its instance is destroyed with it).
    virtual void Destroy() {}
};

} // namespace lumenkite
