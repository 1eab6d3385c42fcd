#pragma once
// The splash component: holds the splash scene for a minimum time while the start scene loads
// behind it, then lets the start scene replace it.

#include "engine/async/AsyncOperation.h"
#include "engine/scene/Behaviour.h"
#include "engine/task/Task.h"

#include <memory>

namespace lumenkite {

class SplashScene : public lk::Behaviour {
    LK_CLASS(SplashScene, lk::Behaviour)
public:
    // The scene shown after the splash.
    static constexpr const char* kStartScene = "Start";
    // Game time before the start scene begins to load.
    static constexpr double kLoadDelay = 1.0;
    // Splash time before the start scene may be shown.
    static constexpr float kMinimumSplashTime = 2.5f;

    float mCurrentTime = 0;
    std::shared_ptr<lk::AsyncOperation> mAsyncOperation;

    void start() override;
    void update() override;

    // Waits, then loads the start scene with its activation held back.
    lk::Task LoadScene();
};

} // namespace lumenkite
