/*
 * Routes a view's lifecycle calls to Lua functions kept in one table by view id, apart from the
 * controllers. Configure fills the table; each lifecycle call finds the controller's id through
 * UIMgr's records, then its functions, and passes them the view's object. Nothing is cached in the
 * controller, so functions configured later apply from the next call on.
 */
#include "script/ScriptViewController.h"

#include "script/bridge/LuaMsgValue.h"
#include "script/bridge/LuaObjects.h"
#include "ui/UIMgr.h"
#include "ui/UIView.h"

#include <map>

namespace lumenkite {

namespace {

std::map<std::string, ScriptViewHandlers, std::less<>>& handlersById() {
    static std::map<std::string, ScriptViewHandlers, std::less<>> handlers;
    return handlers;
}

} // namespace

void ScriptViewController::Configure(const std::string& id, ScriptViewHandlers handlers) {
    handlersById()[id] = std::move(handlers);
}

// Searches the records for the one whose mViewModel is this controller. The record must therefore
// be in mViewDic before Init is called; otherwise the result is null and the call does nothing.
const ScriptViewHandlers* ScriptViewController::Handlers() const {
    // A controller is made without its id; the record that owns it knows it.
    for (const auto& [id, item] : UIMgr::Instance()->mViewDic) {
        if (item.mViewModel.get() == this) {
            auto found = handlersById().find(id);
            return found == handlersById().end() ? nullptr : &found->second;
        }
    }
    return nullptr;
}

namespace {

// Gives null when the handle no longer leads to a view, so a handler can still run without its
// object.
lk::SceneObject* viewObject(const lk::Handle<UIView>& view) {
    UIView* v = view.get();
    return v ? v->sceneObject() : nullptr;
}

} // namespace

void ScriptViewController::Init() {
    if (const ScriptViewHandlers* h = Handlers(); h && h->onInit) {
        h->onInit.call(viewObject(mView));
    }
}

void ScriptViewController::Open(const MsgValue& param) {
    // A view with no configured functions and one that lacks just this function are treated alike:
    // the call is skipped.
    if (const ScriptViewHandlers* h = Handlers(); h && h->onOpen) {
        h->onOpen.call(viewObject(mView), param);
    }
}

void ScriptViewController::Close() {
    if (const ScriptViewHandlers* h = Handlers(); h && h->onClose) {
        h->onClose.call(viewObject(mView));
    }
}

void ScriptViewController::Destroy() {
    if (const ScriptViewHandlers* h = Handlers(); h && h->onDestroy) {
        h->onDestroy.call(viewObject(mView));
    }
}

} // namespace lumenkite
