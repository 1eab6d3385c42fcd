/*
 * Keeps one record per view id and takes it through loading, showing, hiding, closing and
 * destruction. An open request finds or creates the record, then loads an instance or reactivates
 * the kept one; both load paths meet in Adopt, which links record, view and controller. Controller
 * events may open or close views themselves, so a record in the map is looked up again by id after
 * such a call. Hiding is kept in two places that must change together: the hider lists the ids it
 * moved away, and each hidden record counts its hiders.
 */
#include "ui/UIMgr.h"

#include "engine/log/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/UIRect.h"
#include "resources/ResMgr.h"

#include <algorithm>
#include <stdexcept>

namespace lumenkite {

namespace {

// The local transform is reset after the parent is set, so an offset, scale or rotation saved in
// the template does not carry over.
void placeAtOrigin(lk::SceneObject& obj, lk::SceneObject* parent) {
    obj.setParent(parent, false);
    lk::Transform& t = obj.transform();
    t.setLocalPosition(lk::Vec3{0, 0, 0});
    t.setLocalScale(lk::Vec3{1, 1, 1});
    t.setLocalRotation(lk::Quat::identity());
}

lk::SceneObject* objectOf(const lk::Handle<lk::Transform>& root) {
    lk::Transform* t = root.get();
    return t != nullptr ? t->sceneObject() : nullptr;
}

} // namespace

void UIMgr::Init() {
    // Assigns the whole table, so entries put into mViewConfigDic before this call are lost.
    mViewConfigDic = ViewDefine::ReadViewConfig();
    bInit = true;
}

// The pointer leads into a map node: adding other records leaves it valid, erasing this one does
// not.
ViewItem* UIMgr::Find(std::string_view id) {
    auto it = mViewDic.find(id);
    return it == mViewDic.end() ? nullptr : &it->second;
}

const ViewItem* UIMgr::Find(std::string_view id) const {
    auto it = mViewDic.find(id);
    return it == mViewDic.end() ? nullptr : &it->second;
}

lk::SceneObject* UIMgr::ViewRootObject() const {
    return objectOf(mViewRoot);
}

bool UIMgr::CheckViewExit(std::string_view id) const {
    return Find(id) != nullptr;
}

lk::SceneObject* UIMgr::GetViewObj(std::string_view id) const {
    const ViewItem* item = Find(id);
    return item != nullptr ? objectOf(item->mRoot) : nullptr;
}

// Closed records count too, since they keep their depth. With depths 10 and 50 the result is 50,
// so at a step of 10 the next automatic view gets 60.
std::int32_t UIMgr::CurMaxDepth() const {
    std::int32_t deepest = 0;
    for (const auto& [id, item] : mViewDic) {
        deepest = std::max(deepest, item.mDepth);
    }
    return deepest;
}

ViewItem* UIMgr::CreateRecord(std::string_view id, MsgValue param) {
    auto config = mViewConfigDic.find(id);
    if (config == mViewConfigDic.end()) {
        lk::log::error("the view config not found :" + std::string(id));
        return nullptr;
    }
    ViewItem item;
    item.mId = std::string(id);
    item.mParam = std::move(param);
    // Copied, so a later change to the table reaches this view only after its record is destroyed
    // and made again.
    item.mConfig = config->second;
    item.mDepth = item.mConfig.mFixedDepth;
    if (item.mConfig.mGrowthType == DepthGrowth::Auto) {
        // The new record is not in the map yet and does not count itself: with a step of 10 and no
        // other views, the first automatic view gets 10 and the second 20.
        item.mDepth = CurMaxDepth() + mDepthStep;
    }
    // Made before the record is stored: a configuration without a controller stores nothing.
    item.mViewModel = item.mConfig.mViewModelType.Create();
    return &mViewDic.emplace(item.mId, std::move(item)).first->second;
}

void UIMgr::OpenView(std::string_view id, MsgValue param, bool bAsyn) {
    ViewItem* item = Find(id);
    if (item != nullptr) {
        // Stored even while the view is loading, so the controller's first Open gets the argument
        // of the latest request.
        item->mParam = std::move(param);
    } else {
        item = CreateRecord(id, std::move(param));
        if (item == nullptr) {
            return;
        }
    }
    switch (item->mState) {
    case ViewState::Close:
        Reopen(*item, bAsyn);
        break;
    case ViewState::Open:
    case ViewState::Loading:
        break;
    case ViewState::None:
        Load(*item, bAsyn);
        break;
    }
}

void UIMgr::Load(ViewItem& item, bool bAsyn) {
    if (bAsyn) {
        LoadAsyn(item);
    } else {
        LoadSync(item);
    }
}

void UIMgr::LoadSync(ViewItem& item) {
    lk::SceneObject* copy = nullptr;
    try {
        copy = ResMgr::Instance()->Instantiate(item.mConfig.mAssetPath);
    } catch (const lk::NothingToInstantiate&) {
        // No template there: the record stays without a view and the next open tries again.
    }
    if (copy != nullptr) {
        Adopt(item.mId, *copy, ViewRootObject(), true);
    }
}

void UIMgr::LoadAsyn(ViewItem& item) {
    // Set before the load begins: a delivery made inside InstantiateAsyn would already set Open,
    // which must not be overwritten afterwards.
    item.mState = ViewState::Loading;
    // A UI holder that covers the view root, so the view lays out as it would without it.
    lk::SceneObject* holder = lk::SceneObject::create(item.mId, true);
    if (lk::UIRect* rect = holder->uiRect()) {
        rect->setAnchorMin(lk::Vec2{0, 0});
        rect->setAnchorMax(lk::Vec2{1, 1});
        rect->setSizeDelta(lk::Vec2{0, 0});
    }
    placeAtOrigin(*holder, ViewRootObject());
    item.mRoot = &holder->transform();

    // Shared by mAsynLoadDic and the delivery function below. Closing the view empties mCallBack
    // and drops the dictionary's entry, but the delivery function still holds the item and so
    // learns that nobody wants the instance. A newer load of the same id has an item of its own
    // and is not affected.
    auto pending = std::make_shared<AsynLoadItem>();
    pending->mId = item.mId;
    pending->mCallBack = [this](const std::string& id, lk::SceneObject* obj) {
        AsynLoadCallBack(id, obj);
    };
    // Stored before the request goes out, because AsynLoadCallBack ignores a delivery that has no
    // entry here.
    mAsynLoadDic[item.mId] = pending;
    try {
        ResMgr::Instance()->InstantiateAsyn(item.mConfig.mAssetPath,
                                            [pending](lk::SceneObject* obj) {
                                                if (pending->mCallBack) {
                                                    pending->LoadCallBack(obj);
                                                } else if (obj != nullptr) {
                                                    // The view was closed while loading: nobody
                                                    // will ever own this instance.
                                                    ResMgr::Instance()->DestoryInstance(obj);
                                                }
                                            });
    } catch (const lk::NothingToInstantiate&) {
        // A back-end that finds nothing at once: the load delivered nothing.
        pending->LoadCallBack(nullptr);
    }
}

void UIMgr::Reopen(ViewItem& item, bool bAsyn) {
    lk::SceneObject* root = objectOf(item.mRoot);
    if (root == nullptr || !item.mView) {
        // Closed before its instance arrived (or the instance is gone): there is nothing to show
        // again, so the view is loaded anew, into the record it has.
        if (root != nullptr) {
            ResMgr::Instance()->DestoryInstance(root);
        }
        item.mRoot.reset();
        item.mState = ViewState::None;
        if (item.mConfig.mGrowthType == DepthGrowth::Auto) {
            // This record is still in the map with its old depth and counts itself: a view that is
            // deepest at 30 is loaded again at 40 when the step is 10.
            item.mDepth = CurMaxDepth() + mDepthStep;
        }
        Load(item, bAsyn);
        return;
    }
    // Copied because the controller's Open may destroy this record, and the item reference with
    // it.
    const std::string id = item.mId;
    root->setActive(true);
    item.mViewModel->Open(item.mParam);
    ViewItem* current = Find(id);
    if (current == nullptr || current->mState != ViewState::Close) {
        return; // the controller closed or reopened its own view meanwhile
    }
    if (current->mConfig.mGrowthType == DepthGrowth::Auto) {
        current->mDepth = CurMaxDepth() + mDepthStep;
        if (UIView* view = current->mView.get()) {
            view->UpdateDepth(current->mDepth);
        }
    }
    current->mState = ViewState::Open;
    // Needed when the view returns above one that hid it. A at 10, hidden by B at 20 and then
    // closed, reopens at 30; unless B lets go of it, A stays off-screen until B closes.
    ReleaseFromHidersBelow(*current);
    DeailOther(*current);
}

// The id can be the string inside the AsynLoadItem itself. Erasing the dictionary's entry does not
// free it, because the delivery in progress still holds the item.
void UIMgr::AsynLoadCallBack(const std::string& id, lk::SceneObject* obj) {
    auto pending = mAsynLoadDic.find(id);
    ViewItem* item = Find(id);
    if (pending == mAsynLoadDic.end() || item == nullptr) {
        return;
    }
    // Removed first, so that a failure while adopting the instance still ends the load.
    mAsynLoadDic.erase(pending);
    if (obj != nullptr) {
        Adopt(id, *obj, objectOf(item->mRoot), false);
    }
}

void UIMgr::Adopt(const std::string& id, lk::SceneObject& copy, lk::SceneObject* parent,
                  bool copyIsRoot) {
    // After an asynchronous load the parent is the holder. If a view above has already moved that
    // holder away, the arriving instance stays off-screen with it.
    placeAtOrigin(copy, parent);
    copy.setActive(true);
    ViewItem* item = Find(id);
    UIView* view = copy.getComponent<UIView>();
    // Tested before any link is made: the copy belongs to no record yet, so it is destroyed here
    // before the throw.
    if (view == nullptr) {
        ResMgr::Instance()->DestoryInstance(&copy);
        throw std::invalid_argument("the view template " + item->mConfig.mAssetPath + " of " + id +
                                    " has no UIView on its root");
    }
    // Record and controller hold the view by handle, but the view gets a plain pointer to a
    // controller the record owns. DestroyRecord therefore clears that pointer before it erases the
    // record.
    item->mView = view;
    item->mViewModel->mView = view;
    view->mViewModel = item->mViewModel.get();
    if (copyIsRoot) {
        // Set before Init, so that a controller closing its own view there already has a root to
        // deactivate or destroy.
        item->mRoot = &copy.transform();
    }
    item->mViewModel->Init();
    if ((item = Find(id)) == nullptr) {
        return; // destroyed by its own controller
    }
    item->mViewModel->Open(item->mParam);
    if ((item = Find(id)) == nullptr) {
        return;
    }
    item->mState = ViewState::Open;
    // Comes after the controller's Init and Open, which therefore run before the view has been
    // told its depth.
    view->UpdateDepth(item->mDepth);
    DeailOther(*item);
}

void UIMgr::CloseView(std::string_view id, bool isDestory) {
    if (ViewItem* item = Find(id)) {
        // Releases the views this one hid before its controller hears of the closing, so code in
        // Close or Destroy already finds them released.
        RecoverOther(*item);
        if (isDestory) {
            // Called whatever the state, as Close is below: a controller whose view is still
            // loading can get either one without having had Init.
            item->mViewModel->Destroy();
            DestroyRecord(id);
        } else {
            item->mViewModel->Close();
            if ((item = Find(id)) != nullptr) {
                if (lk::SceneObject* root = objectOf(item->mRoot)) {
                    root->setActive(false);
                }
                item->mState = ViewState::Close;
            }
        }
    }
    // Without this step a late delivery would be adopted and would show a view that has been
    // closed.
    auto pending = mAsynLoadDic.find(id);
    if (pending != mAsynLoadDic.end()) {
        pending->second->mCallBack = nullptr;
        mAsynLoadDic.erase(pending);
    }
}

void UIMgr::DestroyRecord(std::string_view id) {
    auto it = mViewDic.find(id);
    if (it == mViewDic.end()) {
        return;
    }
    ViewItem& item = it->second;
    if (item.mRestrict > 0) {
        // Views that hide this one must not count it any more (a later record of the same id
        // was never hidden by them).
        for (auto& [otherId, other] : mViewDic) {
            std::erase(other.mHidden, item.mId);
        }
    }
    if (UIView* view = item.mView.get()) {
        view->mViewModel = nullptr;
    }
    if (lk::SceneObject* root = objectOf(item.mRoot)) {
        ResMgr::Instance()->DestoryInstance(root);
    }
    mViewDic.erase(it);
}

void UIMgr::CloseAllView() {
    // Taken out first: a controller's Destroy may open or close views.
    auto records = std::move(mViewDic);
    mViewDic.clear();
    auto pending = std::move(mAsynLoadDic);
    mAsynLoadDic.clear();
    for (auto& [id, load] : pending) {
        load->mCallBack = nullptr;
    }
    // The manager's tables were emptied above, so a CloseView from inside a Destroy does not find
    // these records. One without a root gets no Destroy, and its controller is simply freed on
    // return; a view still loading has its holder as root and is told.
    for (auto& [id, item] : records) {
        lk::SceneObject* root = objectOf(item.mRoot);
        if (root == nullptr) {
            continue;
        }
        item.mViewModel->Destroy();
        if (UIView* view = item.mView.get()) {
            view->mViewModel = nullptr;
        }
        ResMgr::Instance()->DestoryInstance(root);
    }
}

void UIMgr::DeailOther(ViewItem& cur) {
    if (!cur.mConfig.bHideOther) {
        return;
    }
    for (auto& [id, other] : mViewDic) {
        // Views at the same depth do not hide each other.
        if (&other == &cur || other.mState == ViewState::Close || other.mDepth >= cur.mDepth) {
            continue;
        }
        lk::Transform* root = other.mRoot.get();
        if (root == nullptr) {
            continue;
        }
        root->setLocalPosition(lk::Vec3{kHiddenX, 0, 0});
        // The count lets hiders overlap. With A at 10, B at 20 and C at 30, where B and C hide
        // others, A reaches 2 and B reaches 1; closing C brings B back, while A stays away at 1.
        ++other.mRestrict;
        cur.mHidden.push_back(id);
    }
}

void UIMgr::RecoverOther(ViewItem& cur) {
    // Exactly the views this one hid: closing a view twice, or one that never showed, restores
    // nothing that another view still hides.
    std::vector<std::string> hidden = std::move(cur.mHidden);
    cur.mHidden.clear();
    for (const std::string& id : hidden) {
        if (ViewItem* other = Find(id)) {
            Unhide(*other);
        }
    }
}

// The root goes back to the local origin, not to a remembered position, so an offset the view's
// own code gave it is lost.
void UIMgr::Unhide(ViewItem& item) {
    --item.mRestrict;
    if (item.mRestrict <= 0) {
        if (lk::Transform* root = item.mRoot.get()) {
            root->setLocalPosition(lk::Vec3{0, 0, 0});
        }
    }
}

void UIMgr::ReleaseFromHidersBelow(ViewItem& item) {
    if (item.mRestrict <= 0) {
        return;
    }
    for (auto& [id, hider] : mViewDic) {
        // Only a strictly deeper view keeps its hold. A view with fixed depth 10 that reopens
        // under a hider at 20 stays hidden.
        if (&hider == &item || hider.mDepth > item.mDepth) {
            continue;
        }
        auto at = std::find(hider.mHidden.begin(), hider.mHidden.end(), item.mId);
        if (at != hider.mHidden.end()) {
            hider.mHidden.erase(at);
            Unhide(item);
        }
    }
}

} // namespace lumenkite
