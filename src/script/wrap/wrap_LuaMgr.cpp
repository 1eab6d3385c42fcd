// LuaMgr as scripts see it: the static functions, and the host's instance members through
// LuaMgr.Instance().

#include "engine/animation/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/widgets/Dropdown.h"
#include "script/LuaMgr.h"
#include "script/bridge/LuaBinding.h"
#include "script/bridge/LuaMsgValue.h"
#include "script/wrap/ScriptApi.h"

namespace lumenkite {

namespace {

int isNull(lua_State* L) {
    lua_pushboolean(L, lua::isNullAt(L, 1) ? 1 : 0);
    return 1;
}

} // namespace

void bindLuaMgr(lua_State* L) {
    lua::ClassBinder<LuaMgr>(L, "LuaMgr")
        .function("Instance", [] { return LuaMgr::Instance(); })
        .function("Instantiate", &LuaMgr::Instantiate)
        .function("InstantiateAsyn", &LuaMgr::InstantiateAsyn)
        .function("LoadAsset", &LuaMgr::LoadAsset)
        .function("LoadAssetAsyn", &LuaMgr::LoadAssetAsyn)
        .function("DestoryInstance", &LuaMgr::DestoryInstance)
        .function("MsgRegist", &LuaMgr::MsgRegist)
        .function("MsgUnRegist", &LuaMgr::MsgUnRegist)
        .function("MsgNotify", &LuaMgr::MsgNotify)
        .raw("IsNull", &isNull)
        .function("IsEditor", &LuaMgr::IsEditor)
        .function("TweenPositionX", &LuaMgr::TweenPositionX)
        .function("TweenPosition", &LuaMgr::TweenPosition)
        .function("SetTimeScale", &LuaMgr::SetTimeScale)
        .function("GetCurrentLanguage", &LuaMgr::GetCurrentLanguage)
        .function("ResetAnimation", &LuaMgr::ResetAnimation)
        .function("GetComponentsInChildren", &LuaMgr::GetComponentsInChildren)
        .function("ExecuteFunction", &LuaMgr::ExecuteFunction)
        .function("DropdownValueChanged", &LuaMgr::DropdownValueChanged)
        .getter("IsInited", &LuaMgr::IsInited)
        .method("GetTableRecordByKey", &LuaMgr::GetTableRecordByKey);
}

} // namespace lumenkite
