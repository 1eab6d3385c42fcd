#pragma once
// The script host: owns the process's one Lua environment, lets scripts require each other by
// asset path through the resource manager, runs the entry script once, and calls the entry
// script's global Update, LateUpdate, FixedUpdate and OnApplicationPause from then on.
//
// Errors in scripts never escape: a failing entry chunk is logged with its traceback and leaves
// the host initialised but with no script function cached; an error inside a per-frame call is
// logged and the next frame calls the function again.

#include "analytics/sdk/EventProperties.h"
#include "core/SubModule.h"
#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "events/MsgCallback.h"
#include "events/MsgValue.h"
#include "script/bridge/LuaEnv.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lk {
class Animation;
class Canvas;
class Dropdown;
} // namespace lk

namespace lumenkite {

class LuaMgr final : public SubModule<LuaMgr> {
public:
    // The chunk run by Init and its name.
    static constexpr const char* kEntryChunk = "require 'Assets/LuaScripts/MainLogic.lua'";
    static constexpr const char* kEntryChunkName = "chunk";

    using OnGetTableRecordByKey = std::function<MsgValue(
        const std::string& fileName, const std::string& id, const std::string& key)>;

    // What the environments made from now on allow their scripts (watchdog, memory, libraries);
    // the host sets it from the project's settings before the runtime starts.
    static inline lua::ScriptLimits Limits;

    std::unique_ptr<lua::LuaEnv> mLuaenv;
    // The script's per-frame functions. Whoever sets them calls FrameCallsChanged() after.
    lua::LuaFunction mLuaUpdateCall;
    lua::LuaFunction mLuaFixedUpdateCall;
    lua::LuaFunction mLuaLateUpdateCall;
    lua::LuaFunction mLuaApplicationPauseCall;
    lua::LuaFunction mOnGetTableRecordByKey;

    void Init() override;
    bool IsInited() const override { return mLuaenv != nullptr; }
    void Dispose() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    // The per-frame calls the script defines a function for.
    unsigned FrameCalls() const override;
    void OnApplicationPause(bool pause) override;

    // The module loader: the text asset at exactly the asset path `filename`, through the
    // resource manager; none when there is no such asset.
    std::optional<std::string> CustomLuaLoader(std::string& filename);

    // One field of one record of a script table (the script's global GetTableRecordByKey); none,
    // with an error, when the scripts define no such function. An error inside the scripts'
    // function is thrown (lua::ScriptError) to the caller, which decides what the text becomes.
    MsgValue GetTableRecordByKey(const std::string& fileName, const std::string& id,
                                 const std::string& key);

    // The functions scripts call as LuaMgr.<name> (asset type names: "txt", "GameObject",
    // "Sprite", "SpriteAtlas", compared exactly).
    static lk::SceneObject* Instantiate(const std::string& assetPath);
    static void InstantiateAsyn(const std::string& assetPath, lua::LuaFunction callBack);
    // The asset, or none for an unknown type name (the resource manager is not asked).
    static std::shared_ptr<lk::Asset> LoadAsset(const std::string& assetType,
                                                const std::string& assetPath);
    // "txt" and "GameObject" only; for any other name the callback is never called.
    static void LoadAssetAsyn(const std::string& assetType, const std::string& assetPath,
                              lua::LuaFunction callBack);
    static void DestoryInstance(lk::SceneObject* obj);
    static void MsgRegist(const std::string& evt, const std::string& evtType, MsgCallback callBack);
    static void MsgUnRegist(const std::string& evt, const std::string& evtType,
                            MsgCallback callBack);
    static void MsgNotify(const std::string& evt, const std::string& evtType,
                          std::optional<MsgParams> param);
    static bool IsEditor() { return false; }
    static void TweenPositionX(lk::Transform* target, float endValue, float duration, int ease,
                               lua::LuaFunction callBack);
    static void TweenPosition(lk::Transform* target, lk::Vec3 endValue, float duration, int ease,
                              lua::LuaFunction callBack, bool isLoop);
    static void SetTimeScale(float scale);
    static lk::app::SystemLanguage GetCurrentLanguage();
    // Poses the object at the first frame of clip `name` and leaves the clip stopped; an unknown
    // name does nothing.
    static void ResetAnimation(lk::Animation* animation, const std::string& name);
    // The canvases on `s` and its active descendants.
    static std::vector<lk::Canvas*> GetComponentsInChildren(lk::Transform* s);
    // A fresh pointer event of the kind "pointClick", "beginDrag", "drag" or "dragEnd" to the
    // handlers on exactly `obj`; any other name does nothing.
    static void ExecuteFunction(lk::SceneObject* obj, const std::string& eType);
    // At every change of the dropdown's value, calls `callBack` with the dropdown itself.
    static void DropdownValueChanged(lk::Dropdown* dropdown, lua::LuaFunction callBack);
    // SDKManager.TrackEvent on the analytics manager.
    static void TrackEvent(const std::string& key, const sdk::EventProperties& event_dic);

private:
    friend class Singleton<LuaMgr>;
    LuaMgr() = default;
};

} // namespace lumenkite
