#include "script/wrap/ScriptApi.h"

namespace lumenkite {

void bindScriptApi(lua_State* L) {
    bindEngineMath(L);
    bindEngineObjects(L);
    bindEngineAssets(L);
    bindLuaMgr(L);
    bindLanguageComponent(L);
    bindJson(L);
}

} // namespace lumenkite
