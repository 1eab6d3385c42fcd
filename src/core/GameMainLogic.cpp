/*
 * Ties the start scene's main component to the module runtime and to the engine's sprite-atlas
 * requests. The language is settled in awake, before start builds the runtime and its modules
 * begin to initialise. From then on the runtime's own bridge drives the modules, and update here
 * only watches the debug keys. Destruction removes the atlas handler first and then ends the
 * runtime, so no atlas request reaches this component while the modules are being disposed.
 */
#include "core/GameMainLogic.h"

#include "core/GameDefine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "events/GameSceneMgr.h"
#include "events/MsgMgr.h"
#include "resources/ResMgr.h"
#include "script/LuaMgr.h"
#include "tables/TableMgr.h"

namespace lumenkite {

using lk::app::SystemLanguage;

void GameMainLogic::awake() {
    isApplicationRuning = true;
    // The device reports plain Chinese for simplified Chinese; the texts are keyed by the
    // specific form.
    if (GameDefine::CurrentLanguage() == SystemLanguage::Chinese) {
        GameDefine::SetCurrentLanguage(SystemLanguage::ChineseSimplified);
    }
}

void GameMainLogic::start() {
    lk::Player::get().scenes().surviveSceneChanges(*sceneObject());
    GameStart();
    // The handler captures this component, so its id is kept for onDestroy to remove it.
    atlasHandler_ = lk::SpriteAtlasRequests::addHandler(
        [this](const std::string& name, const lk::SpriteAtlasRequests::Callback& deliver) {
            LoadSpriteAtlas(name, deliver);
        });
}

void GameMainLogic::GameStart() {
    mContent = std::make_unique<GameContext>();
    // Fixed order: each module's Init comes only after the one before it is ready.
    mContent->Registe(MsgMgr::Instance());
    mContent->Registe(ResMgr::Instance());
    mContent->Registe(TableMgr::Instance());
    mContent->Registe(GameSceneMgr::Instance());
    mContent->Registe(LuaMgr::Instance());
    // Must come last: Start closes registration, and a module registered after it would be
    // silently ignored.
    mContent->Start();
}

void GameMainLogic::GameExit() {
    if (mContent) {
        mContent->End();
    }
}

void GameMainLogic::update() {
    const lk::Input& input = lk::Player::get().input();
    if (input.getKeyUp(lk::Key::F9)) {
        // Reserved debug key: nothing.
    } else if (input.getKeyUp(lk::Key::F10)) {
        // Reserved debug key: nothing.
    } else if (input.getKeyUp(lk::Key::F8)) {
        GameSceneMgr::Instance()->SetSceneActive(kDebugScene);
    }
}

void GameMainLogic::onDestroy() {
    isApplicationRuning = false;
    // Zero stands for no handler, as when the component is destroyed before start has run.
    if (atlasHandler_ != 0) {
        lk::SpriteAtlasRequests::removeHandler(atlasHandler_);
        atlasHandler_ = 0;
    }
    if (mContent) {
        mContent->End();
    }
}

void GameMainLogic::LoadSpriteAtlas(
    const std::string& atlasName,
    const std::function<void(std::shared_ptr<lk::SpriteAtlas>)>& callback) {
    std::string path = std::string(kAtlasFolder) + atlasName + ".spriteatlas";
    lk::log::info("加载图集  " + path);
    std::shared_ptr<lk::SpriteAtlas> atlas = ResMgr::Instance()->LoadAsset<lk::SpriteAtlas>(path);
    if (callback) {
        callback(std::move(atlas));
    }
}

} // namespace lumenkite
