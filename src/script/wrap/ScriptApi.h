#pragma once
// Exposes the system's and the engine's types to a Lua environment: one bind function per wrap
// file, all called by bindScriptApi. Naming (docs/scripting.md): the system's classes are
// globals under their own names (LuaMgr, CommonTools …); the engine's are in the global table
// `lk` (lk.SceneObject, lk.Vector3 …), with the members named as in the C++ headers.

#include <lua.hpp>

namespace lk::prefs {
class Preferences;
}

namespace lumenkite {

void bindScriptApi(lua_State* L);

// The wrap files.
void bindLuaMgr(lua_State* L);
void bindEngineObjects(lua_State* L);
void bindEngineMath(lua_State* L);
void bindEngineAssets(lua_State* L);
void bindEngineTime(lua_State* L);
void bindEngineInput(lua_State* L);
void bindEngineApp(lua_State* L);
void bindEngineRender(lua_State* L);
void bindEnginePhysics(lua_State* L);
void bindEngineAnimation(lua_State* L);
void bindUIGraphics(lua_State* L);
void bindUIWidgets(lua_State* L);
void bindUIEvents(lua_State* L);
void bindTween(lua_State* L);
void bindCoroutines(lua_State* L);
void bindSystemTypes(lua_State* L);
// ScreenShake, OutMask and Guide_Circle (wrap_Components.cpp).
void bindComponents(lua_State* L);
// UIMgr with Lua view controllers (wrap_UIMgr.cpp).
void bindUIMgr(lua_State* L);

// The player preferences lk.Prefs works on (null: the application's own, in its per-user data
// folder, made on first use).
void setScriptPreferences(lk::prefs::Preferences* preferences);
void bindLanguageComponent(lua_State* L);
void bindJson(lua_State* L);
// AssetUpdater.CheckUpdate and DownloadUpdate (wrap_AssetUpdater.cpp).
void bindAssetUpdater(lua_State* L);

} // namespace lumenkite
