// UIMgr for scripts: views whose controllers are Lua functions.
//
//     UIMgr.Init(canvasObject)                          -- views go under it; closes all
//     UIMgr.Config('PauseView', 'Assets/AssetBundle/UI/PauseView.template', true,
//                  onInit, onOpen, onClose)             -- each fn(viewObject[, param]) or nil
//     UIMgr.OpenView('PauseView', param)                 -- param: any event value (optional)
//     UIMgr.CloseView('PauseView')                       -- kept for reopening; true: destroyed
//
// The template's root carries a UIView. Views get Auto depths; `hideOther` moves the views below
// off-screen while the view is open (docs/views-and-tables.md).

#include "script/ScriptViewController.h"
#include "script/bridge/LuaBinding.h"
#include "script/bridge/LuaFunction.h"
#include "script/bridge/LuaMsgValue.h"
#include "script/wrap/ScriptApi.h"
#include "ui/UIMgr.h"

#include <optional>

namespace lumenkite {

void bindUIMgr(lua_State* L) {
    lua::TableBinder(L, "UIMgr")
        .function("Init",
                  [](lk::SceneObject* root) {
                      // A script starting its views again (a new environment, a new scene)
                      // starts from none: the old records' views are gone with their scene.
                      UIMgr& ui = *UIMgr::Instance();
                      if (ui.IsInited()) {
                          ui.CloseAllView();
                      } else {
                          ui.Init();
                      }
                      ui.mViewRoot = root ? &root->transform() : nullptr;
                  })
        .function(
            "Config",
            [](const std::string& id, const std::string& templatePath,
               std::optional<bool> hideOther, std::optional<lua::LuaFunction> onInit,
               std::optional<lua::LuaFunction> onOpen, std::optional<lua::LuaFunction> onClose) {
                UIMgr::Instance()->mViewConfigDic[id] =
                    ViewConfig(templatePath, ViewControllerType::Of<ScriptViewController>(),
                               DepthGrowth::Auto, 0, hideOther.value_or(false));
                ScriptViewController::Configure(
                    id, {onInit.value_or(lua::LuaFunction()), onOpen.value_or(lua::LuaFunction()),
                         onClose.value_or(lua::LuaFunction()), lua::LuaFunction()});
            })
        .function(
            "OpenView",
            [](const std::string& id, std::optional<MsgValue> param, std::optional<bool> async) {
                UIMgr::Instance()->OpenView(id, param.value_or(MsgValue()), async.value_or(false));
            })
        .function("CloseView",
                  [](const std::string& id, std::optional<bool> destroy) {
                      UIMgr::Instance()->CloseView(id, destroy.value_or(false));
                  })
        .function("CheckViewExit",
                  [](const std::string& id) { return UIMgr::Instance()->CheckViewExit(id); })
        .function("GetViewObj",
                  [](const std::string& id) { return UIMgr::Instance()->GetViewObj(id); })
        .function("CloseAllView", [] { UIMgr::Instance()->CloseAllView(); });
}

} // namespace lumenkite
