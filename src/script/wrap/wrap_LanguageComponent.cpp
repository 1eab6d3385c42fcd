// LanguageComponent for scripts: the global LanguageComponent (a system class), found on a scene
// object with obj:GetComponent('LanguageComponent') or added with obj:AddComponent(...).
//
//     local text = obj:GetComponent('LanguageComponent')
//     text:SetLanguageKey('wave_title', {3})      -- {} for no arguments
//     text:ResetLanguage(LuaMgr.GetCurrentLanguage())

#include "components/LanguageComponent.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "script/bridge/LuaBinding.h"
#include "script/bridge/LuaMsgValue.h"
#include "script/wrap/ScriptApi.h"

namespace lumenkite {

void bindLanguageComponent(lua_State* L) {
    lua::ClassBinder<LanguageComponent>(L, "LanguageComponent")
        .base<lk::Behaviour>()
        .field("mLanguageKey", &LanguageComponent::mLanguageKey)
        .method("Awake", &LanguageComponent::Awake)
        .method("Init", &LanguageComponent::Init)
        .method("SetLanguageKey",
                [](LanguageComponent& self, const std::string& key, std::optional<MsgParams> args) {
                    self.SetLanguageKey(key, args.value_or(MsgParams{}));
                })
        .method("ResetLanguage", &LanguageComponent::ResetLanguage);
}

} // namespace lumenkite
