/*
 * Carries out scene changes by passing names to the engine's scene manager. A LoadScene event
 * enters through the handler that Init() subscribes, which checks its arguments and calls the load
 * by name; that load ends by publishing LoadFinish. The other operations go straight to the engine
 * and leave mCurScene and mSceneState alone.
 */
#include "events/GameSceneMgr.h"

#include "engine/player/Player.h"
#include "events/MsgMgr.h"

#include <stdexcept>

namespace lumenkite {

namespace {
lk::SceneManager& engineScenes() {
    return lk::Player::get().scenes();
}
} // namespace

void GameSceneMgr::Init() {
    // Without a bus nothing is subscribed, and scenes can then be loaded only by direct calls.
    if (MsgMgr* bus = MsgMgr::Instance()) {
        bus->Regist(SceneEvent::LoadScene, MsgCallback(this, &GameSceneMgr::LoadScene));
    }
}

void GameSceneMgr::LoadScene(const MsgParams* param) {
    if (param == nullptr) {
        return;
    }
    // The empty test must come first, as front() on an empty list is undefined.
    if (param->empty() || param->front().kind() != MsgValue::Kind::String) {
        throw std::invalid_argument(
            "GameSceneMgr.LoadScene: the scene-load event needs the scene name as its first "
            "argument");
    }
    LoadScene(param->front().asString());
}

void GameSceneMgr::LoadScene(const std::string& sceneName) {
    // An unset mCurScene differs from every name, so the scene is then loaded. When the names
    // match, mSceneState keeps its earlier value.
    if (mCurScene != sceneName) {
        mSceneState = SceneState::Loading;
        engineScenes().loadScene(sceneName, lk::LoadSceneMode::Single);
        mSceneState = SceneState::Finish;
    }
    if (MsgMgr* bus = MsgMgr::Instance()) {
        // Read after the load, so a value assigned to mCurScene during it is the one published;
        // sceneName itself is not sent.
        const MsgParams finished{mCurScene ? MsgValue(*mCurScene) : MsgValue()};
        bus->Notify(SceneEvent::LoadFinish, finished);
    }
}

void GameSceneMgr::LoadSceneAsy(const std::string& sceneName) {
    engineScenes().loadSceneAsync(sceneName, lk::LoadSceneMode::Single);
}

void GameSceneMgr::LoadSceneSynAdd(const std::string& sceneName) {
    engineScenes().loadScene(sceneName, lk::LoadSceneMode::Additive);
}

void GameSceneMgr::LoadSceneAsyAdd(const std::string& sceneName) {
    engineScenes().loadSceneAsync(sceneName, lk::LoadSceneMode::Additive);
}

void GameSceneMgr::UnLoadScene(const std::string& sceneName) {
    engineScenes().unloadSceneAsync(sceneName);
}

void GameSceneMgr::SetSceneActive(const std::string& sceneName) {
    lk::SceneManager& scenes = engineScenes();
    scenes.setActiveScene(scenes.getSceneByName(sceneName));
}

void GameSceneMgr::MergeScene(const std::string& sceneFrom, const std::string& sceneTo) {
    lk::SceneManager& scenes = engineScenes();
    scenes.mergeScenes(scenes.getSceneByName(sceneFrom), scenes.getSceneByName(sceneTo));
}

} // namespace lumenkite
