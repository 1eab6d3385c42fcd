/*
 * Builds the Lua environment, runs the entry chunk in it and caches the script's global functions
 * as handles that the engine's calls go through. The order is fixed: the asset loader and the
 * script API go in before the entry chunk runs, because that chunk requires modules and may use
 * the API at once. An empty handle means that the script defines no such function, and its call is
 * skipped. Whenever the per-frame handles change, FrameCallsChanged() must follow, as FrameCalls()
 * derives its mask from them.
 */
#include "script/LuaMgr.h"

#include "engine/assets/TextAsset.h"
#include "engine/log/Log.h"
#include "resources/ResMgr.h"
#include "script/bridge/LuaMsgValue.h"
#include "script/bridge/ScriptErrors.h"
#include "script/wrap/ScriptApi.h"

namespace lumenkite {

void LuaMgr::Init() {
    // A later Init keeps an existing environment, with its loader and bindings, and only runs the
    // entry chunk and reads the globals again.
    if (!mLuaenv) {
        mLuaenv = std::make_unique<lua::LuaEnv>(Limits);
        mLuaenv->AddLoader([this](std::string& name) -> lk::Result<std::string> {
            if (std::optional<std::string> bytes = CustomLuaLoader(name)) {
                return std::move(*bytes);
            }
            return lk::makeError("no script asset '" + name +
                                 "': " + ResMgr::Instance()->LookupRule(name));
        });
        bindScriptApi(mLuaenv->state());
    }
    lk::Result<void> ran = mLuaenv->DoString(kEntryChunk, kEntryChunkName);
    if (!ran) {
        // The environment stays, so IsInited() is true even after this failure.
        lua::ScriptErrors::get().report("LuaMgr: the entry script failed", ran.error());
        return;
    }
    mLuaUpdateCall = mLuaenv->Global("Update");
    mLuaFixedUpdateCall = mLuaenv->Global("FixedUpdate");
    mLuaLateUpdateCall = mLuaenv->Global("LateUpdate");
    mLuaApplicationPauseCall = mLuaenv->Global("OnApplicationPause");
    FrameCallsChanged();
}

void LuaMgr::Dispose() {
    // The handles refer to functions inside the environment, so they are emptied while it still
    // exists. FrameCalls() is then already 0 when FrameCallsChanged() runs.
    mLuaUpdateCall = {};
    mLuaFixedUpdateCall = {};
    mLuaLateUpdateCall = {};
    mLuaApplicationPauseCall = {};
    mOnGetTableRecordByKey = {};
    FrameCallsChanged();
    if (mLuaenv) {
        mLuaenv->Dispose();
        mLuaenv.reset();
    }
}

unsigned LuaMgr::FrameCalls() const {
    // A script with Update and LateUpdate but no FixedUpdate gives kModuleUpdate |
    // kModuleLateUpdate. The pause function has no bit, since it is not a per-frame call.
    return (mLuaUpdateCall ? kModuleUpdate : 0u) | (mLuaLateUpdateCall ? kModuleLateUpdate : 0u) |
           (mLuaFixedUpdateCall ? kModuleFixedUpdate : 0u);
}

void LuaMgr::Update() {
    if (mLuaUpdateCall) {
        mLuaUpdateCall.call();
    }
}

void LuaMgr::LateUpdate() {
    if (mLuaLateUpdateCall) {
        mLuaLateUpdateCall.call();
    }
}

void LuaMgr::FixedUpdate() {
    if (mLuaFixedUpdateCall) {
        mLuaFixedUpdateCall.call();
    }
}

void LuaMgr::OnApplicationPause(bool pause) {
    if (mLuaApplicationPauseCall) {
        mLuaApplicationPauseCall.call(pause);
    }
}

std::optional<std::string> LuaMgr::CustomLuaLoader(std::string& filename) {
    std::shared_ptr<lk::TextAsset> script = ResMgr::Instance()->LoadAsset<lk::TextAsset>(filename);
    if (!script) {
        return std::nullopt;
    }
    // An empty script still counts as found: the result then holds an empty string, which differs
    // from nullopt.
    return script->bytes();
}

MsgValue LuaMgr::GetTableRecordByKey(const std::string& fileName, const std::string& id,
                                     const std::string& key) {
    // Looked up at first use, then cached. While the global is missing the handle stays empty, so
    // each call looks again; reloadScripts empties it to pick up a new definition.
    if (!mOnGetTableRecordByKey && mLuaenv) {
        mOnGetTableRecordByKey = mLuaenv->Global("GetTableRecordByKey");
    }
    if (!mOnGetTableRecordByKey) {
        lk::log::error("GetTableRecordByKey Error fileName =" + fileName + ", key =" + key +
                       ", id =" + id);
        return {};
    }
    MsgValue result;
    mOnGetTableRecordByKey.callFor<lua::Failure::Throw>(result, fileName, id, key);
    return result;
}

} // namespace lumenkite
