#pragma once
// The main component of the start scene: lives for the whole process, creates the module
// runtime, registers the process-wide modules in their fixed order and answers the engine's
// sprite-atlas requests.

#include "core/GameContext.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/scene/Behaviour.h"

#include <functional>
#include <memory>
#include <string>

namespace lumenkite {

class GameMainLogic : public lk::Behaviour {
    LK_CLASS(GameMainLogic, lk::Behaviour)
public:
    // True from the moment the main component is created until it is destroyed.
    static inline bool isApplicationRuning = false;

    // Where atlases are read from.
    static constexpr const char* kAtlasFolder = "Assets/AssetBundle/Atlas/";
    // The scene the F8 debug key makes active.
    static constexpr const char* kDebugScene = "01";

    std::unique_ptr<GameContext> mContent;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Creates the runtime, registers the modules and starts it (once, before the first frame).
    void GameStart();
    // Ends the runtime, if there is one, without destroying this component.
    void GameExit();
    // The answer to the engine's request for the atlas `atlasName`: the resource manager's
    // synchronous load of the atlas asset.
    void LoadSpriteAtlas(const std::string& atlasName,
                         const std::function<void(std::shared_ptr<lk::SpriteAtlas>)>& callback);

private:
    lk::SpriteAtlasRequests::HandlerId atlasHandler_ = 0;
};

} // namespace lumenkite
