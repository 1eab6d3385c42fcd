#pragma once
// The view manager: opens and closes UI views by view type.
//
// A view is an object template whose root carries a UIView (the view type, whose simple name is
// the view id), paired with a controller (ViewController) that receives the view's open, close
// and destroy events. The manager keeps one record per view id, gives each view a depth (fixed,
// or one step above the deepest view so far), and can hide the views below a newly opened view
// by moving them off-screen, counting how many views hide each one, and restore them when that
// view closes. Instances come from ResMgr, synchronously or asynchronously.
//
// Views are configured in mViewConfigDic (filled by Init from ViewDefine::ReadViewConfig) and
// placed under mViewRoot, usually a canvas's rectangle; without a root they go to the top level
// of the active scene. The manager is not registered with the module runtime: whoever uses it
// calls Init. Main thread only.

#include "core/SubModule.h"
#include "core/TypeName.h"
#include "engine/object/Handle.h"
#include "engine/scene/SceneObject.h"
#include "events/MsgValue.h"
#include "ui/AsynLoadItem.h"
#include "ui/UIView.h"
#include "ui/ViewDefine.h"
#include "ui/ViewItem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace lumenkite {

class UIMgr final : public SubModule<UIMgr> {
public:
    // Where a hidden view's root is moved to.
    static constexpr float kHiddenX = -10000.0f;

    std::map<std::string, ViewItem, std::less<>> mViewDic;
    std::map<std::string, std::shared_ptr<AsynLoadItem>, std::less<>> mAsynLoadDic;
    ViewConfigTable mViewConfigDic;
    lk::Handle<lk::Transform> mViewRoot;
    bool bInit = false;
    std::int32_t mDepthStep = 10;

    // Loads the configuration table from ViewDefine.
    void Init() override;
    bool IsInited() const override { return bInit; }

    // Shows view T with `param` for its controller's Open, loading it first (asynchronously
    // with `bAsyn`) when it has no instance yet. A view that is open or loading only takes the
    // new parameter. Throws std::invalid_argument when the template's root has no UIView.
    template <class T>
    void OpenView(MsgValue param = {}, bool bAsyn = false) {
        OpenView(ViewId<T>(), std::move(param), bAsyn);
    }
    // Closes view T: kept inactive for reopening, or with `isDestory` destroyed with its record.
    // A load still under way is abandoned; its instance is destroyed when it arrives.
    template <class T>
    void CloseView(bool isDestory = false) {
        CloseView(ViewId<T>(), isDestory);
    }
    // True when T has a record, in any state.
    template <class T>
    bool CheckViewExit() const {
        return CheckViewExit(ViewId<T>());
    }
    // The scene object of T's root (its instance, or the holder of an asynchronous load), or
    // null.
    template <class T>
    lk::SceneObject* GetViewObj() const {
        return GetViewObj(ViewId<T>());
    }

    // The same, by view id.
    void OpenView(std::string_view id, MsgValue param, bool bAsyn);
    void CloseView(std::string_view id, bool isDestory);
    bool CheckViewExit(std::string_view id) const;
    lk::SceneObject* GetViewObj(std::string_view id) const;

    // Destroys every view that has a root and forgets every record and pending load. Nothing is
    // restored.
    void CloseAllView();
    // The largest depth of any record, or 0 when there is none or all are negative.
    std::int32_t CurMaxDepth() const;

    // The arrival of an asynchronously loaded instance (or of none) for view `id`.
    void AsynLoadCallBack(const std::string& id, lk::SceneObject* obj);
    // Hides the views below `cur` when it hides others.
    void DeailOther(ViewItem& cur);
    // Restores the views `cur` hid.
    void RecoverOther(ViewItem& cur);

    template <class T>
    static std::string_view ViewId() {
        static_assert(std::is_base_of_v<UIView, T>, "a view type derives from UIView");
        return SimpleTypeName<T>();
    }

private:
    friend class Singleton<UIMgr>;
    UIMgr() = default;

    ViewItem* Find(std::string_view id);
    const ViewItem* Find(std::string_view id) const;
    // A new record for `id`, or null (logged) when the id has no configuration.
    ViewItem* CreateRecord(std::string_view id, MsgValue param);
    void Load(ViewItem& item, bool bAsyn);
    void LoadSync(ViewItem& item);
    void LoadAsyn(ViewItem& item);
    void Reopen(ViewItem& item, bool bAsyn);
    // Places a delivered instance, links it with the record's controller and shows it.
    void Adopt(const std::string& id, lk::SceneObject& copy, lk::SceneObject* parent,
               bool copyIsRoot);
    void DestroyRecord(std::string_view id);
    // Lets go of `item` in every view that hid it while lying below it.
    void ReleaseFromHidersBelow(ViewItem& item);
    // One view fewer hides `item`; it is moved back when none is left.
    void Unhide(ViewItem& item);
    lk::SceneObject* ViewRootObject() const;
};

} // namespace lumenkite
