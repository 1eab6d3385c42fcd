/*
 * Fills one Lua state with the script API by running the wrap files' bind functions in turn; the
 * sequence matters where a class names one bound earlier as its base.
 */
#include "script/wrap/ScriptApi.h"

namespace lumenkite {

void bindScriptApi(lua_State* L) {
    bindEngineMath(L);
    bindEngineObjects(L);
    bindEngineAssets(L);
    bindEngineTime(L);
    bindEngineInput(L);
    bindEngineApp(L);
    bindEngineRender(L);
    bindEnginePhysics(L);
    bindUIGraphics(L);
    bindEngineAnimation(L); // after lk.Graphic: the skeleton's UI graphic derives from it
    bindUIWidgets(L);
    bindUIEvents(L);
    bindTween(L);
    bindCoroutines(L);
    bindSystemTypes(L);
    bindComponents(L);
    bindUIMgr(L);
    bindLuaMgr(L);
    bindLanguageComponent(L);
    bindJson(L);
    bindAssetUpdater(L);
}

} // namespace lumenkite
