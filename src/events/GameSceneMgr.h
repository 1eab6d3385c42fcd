#pragma once
// The module that changes engine scenes by name: a synchronous single-mode load that announces
// its end on the event bus, asynchronous and additive loads, activation, merging and unloading.
// Scripts ask for a scene change by publishing ("SceneEvent", "LoadScene") with the scene name.

#include "core/SubModule.h"
#include "events/MsgValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumenkite {

enum class SceneState : std::int32_t { None = 0, Loading = 1, Finish = 2 };

// Event-bus keys under the event name "SceneEvent". BeginLoad is never raised.
enum class SceneEvent : std::int32_t { LoadScene = 0, BeginLoad = 1, LoadFinish = 2 };

class GameSceneMgr final : public SubModule<GameSceneMgr> {
public:
    // Compared with every synchronously requested name: a request for the name it holds loads
    // nothing. Only its owner's code (scripts, through the bridge) assigns it.
    std::optional<std::string> mCurScene;
    // State of the latest synchronous load request.
    SceneState mSceneState = SceneState::None;

    // Subscribes the scene-load handler to ("SceneEvent", "LoadScene").
    void Init() override;
    bool IsInited() const override { return true; }

    // The scene-load event's handler: loads the scene named by the first argument. Nothing for no
    // argument array; std::invalid_argument (back to the publisher) when it is empty or its first
    // element is not a string.
    void LoadScene(const MsgParams* param);
    // Loads the scene in single mode at once, unless mCurScene holds that name, and then, in
    // every case, publishes SceneEvent.LoadFinish with [mCurScene] (none while it is unset).
    void LoadScene(const std::string& sceneName);
    // These pass the name to the engine and neither change state nor publish anything.
    void LoadSceneAsy(const std::string& sceneName);
    void LoadSceneSynAdd(const std::string& sceneName);
    void LoadSceneAsyAdd(const std::string& sceneName);
    void UnLoadScene(const std::string& sceneName);
    // Make the loaded scene of that name active / merge one loaded scene into another; the
    // engine reports scenes that are not loaded.
    void SetSceneActive(const std::string& sceneName);
    void MergeScene(const std::string& sceneFrom, const std::string& sceneTo);

private:
    friend class Singleton<GameSceneMgr>;
    GameSceneMgr() = default;
};

} // namespace lumenkite
