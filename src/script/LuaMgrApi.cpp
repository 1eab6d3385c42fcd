// The functions scripts call as LuaMgr.<name>: thin forwarding to the resource manager, the event
// bus, the tween library and the engine's time.

#include "core/GameDefine.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "engine/player/Player.h"
#include "engine/serialize/ObjectTemplate.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "events/MsgMgr.h"
#include "resources/ResMgr.h"
#include "script/LuaMgr.h"
#include "script/bridge/LuaObjects.h"

#include <stdexcept>

namespace lumenkite {

namespace {

// Calls a script callback with one asset (or nil).
void callWithAsset(const lua::LuaFunction& callBack, std::shared_ptr<lk::Asset> asset) {
    // The asset goes through pushAsset by hand, and the returned 1 is the number of arguments left
    // on the Lua stack.
    callBack.callWith([&asset](lua_State* L) {
        lua::pushAsset(L, asset);
        return 1;
    });
}

// The tween library's ease for a script's code; an unknown code is the script's mistake.
lk::Ease easeOf(int code) {
    // Both ends of the range are valid: 0 and kLastEaseCode pass, while -1 and kLastEaseCode + 1
    // throw before the code reaches easeFromCode.
    if (code < 0 || code > lk::kLastEaseCode) {
        throw std::invalid_argument("ease code " + std::to_string(code) + " is not one of 0.." +
                                    std::to_string(lk::kLastEaseCode));
    }
    return lk::easeFromCode(code);
}

// Turns a script's target into a reference. Both tween functions call it while building the
// arguments of the tween call, so a null target throws before a tween exists.
lk::Transform& targetOf(lk::Transform* target) {
    if (target == nullptr) {
        throw std::invalid_argument("the tween's target is nil or destroyed");
    }
    return *target;
}

} // namespace

lk::SceneObject* LuaMgr::Instantiate(const std::string& assetPath) {
    return ResMgr::Instance()->Instantiate(assetPath);
}

void LuaMgr::InstantiateAsyn(const std::string& assetPath, lua::LuaFunction callBack) {
    // The callback is captured by value because the request can outlive this call. It is tested
    // only on delivery, so a nil callback still creates the instance and simply hears nothing.
    ResMgr::Instance()->InstantiateAsyn(assetPath, [callBack](lk::SceneObject* instance) {
        if (callBack) {
            callBack.call(instance);
        }
    });
}

// The type name selects the asset class to ask for, and the result is returned as the common base
// lk::Asset. "GameObject" gives the ObjectTemplate itself, not an object in the scene; Instantiate
// is the call that makes one.
std::shared_ptr<lk::Asset> LuaMgr::LoadAsset(const std::string& assetType,
                                             const std::string& assetPath) {
    ResMgr& res = *ResMgr::Instance();
    if (assetType == "txt") {
        return res.LoadAsset<lk::TextAsset>(assetPath);
    }
    if (assetType == "GameObject") {
        return res.LoadAsset<lk::ObjectTemplate>(assetPath);
    }
    if (assetType == "Sprite") {
        return res.LoadAsset<lk::Sprite>(assetPath);
    }
    if (assetType == "SpriteAtlas") {
        return res.LoadAsset<lk::SpriteAtlas>(assetPath);
    }
    // The comparison is exact, so "sprite" or "Txt" ends here.
    return nullptr;
}

void LuaMgr::LoadAssetAsyn(const std::string& assetType, const std::string& assetPath,
                           lua::LuaFunction callBack) {
    // One callback serves both asset types, since it takes the base class. Without a script
    // function the load still runs and its result is dropped.
    AssetCallback deliver = [callBack](std::shared_ptr<lk::Asset> asset) {
        if (callBack) {
            callWithAsset(callBack, std::move(asset));
        }
    };
    // Only one branch can run, so moving `deliver` in both is fine. "Sprite" and "SpriteAtlas",
    // which LoadAsset accepts, match neither branch here.
    if (assetType == "txt") {
        ResMgr::Instance()->LoadAssetAsyn<lk::TextAsset>(assetPath, std::move(deliver));
    } else if (assetType == "GameObject") {
        ResMgr::Instance()->LoadAssetAsyn<lk::ObjectTemplate>(assetPath, std::move(deliver));
    }
}

void LuaMgr::DestoryInstance(lk::SceneObject* obj) {
    ResMgr::Instance()->DestoryInstance(obj);
}

void LuaMgr::MsgRegist(const std::string& evt, const std::string& evtType, MsgCallback callBack) {
    MsgMgr::Instance()->Regist(evt, evtType, std::move(callBack));
}

void LuaMgr::MsgUnRegist(const std::string& evt, const std::string& evtType, MsgCallback callBack) {
    MsgMgr::Instance()->UnRegist(evt, evtType, callBack);
}

void LuaMgr::MsgNotify(const std::string& evt, const std::string& evtType,
                       std::optional<MsgParams> param) {
    // A null pointer tells the bus that the script gave no parameters, which differs from an empty
    // set of them. Otherwise the pointer leads into this call's own `param`, so it is valid only
    // until this function returns.
    MsgMgr::Instance()->Notify(evt, evtType, param ? &*param : nullptr);
}

void LuaMgr::TweenPositionX(lk::Transform* target, float endValue, float duration, int ease,
                            lua::LuaFunction callBack) {
    lk::TweenPtr tween = lk::tweenPositionX(targetOf(target), endValue, duration);
    tween->setEase(easeOf(ease));
    // With no script function, no completion handler is attached. Otherwise the handler holds its
    // own copy of the function, because the tween finishes long after this call has returned.
    if (callBack) {
        tween->onComplete([callBack] { callBack.call(); });
    }
}

// Works like TweenPositionX, but moves the whole position and can loop.
void LuaMgr::TweenPosition(lk::Transform* target, lk::Vec3 endValue, float duration, int ease,
                           lua::LuaFunction callBack, bool isLoop) {
    lk::TweenPtr tween = lk::tweenPosition(targetOf(target), endValue, duration);
    tween->setEase(easeOf(ease));
    if (callBack) {
        tween->onComplete([callBack] { callBack.call(); });
    }
    // Without `isLoop` the tween's loop setting is left as the library made it.
    if (isLoop) {
        tween->setLoops(-1, lk::LoopType::Restart);
    }
}

void LuaMgr::SetTimeScale(float scale) {
    lk::Player::get().time().setTimeScale(scale);
}

lk::app::SystemLanguage LuaMgr::GetCurrentLanguage() {
    return GameDefine::CurrentLanguage();
}

} // namespace lumenkite
