/*
 * Runs a loading task and a frame timer side by side, joined by mAsyncOperation. The task starts
 * the load and blocks its activation; update lifts the block once enough time has been counted.
 */
#include "core/SplashScene.h"

#include "engine/log/Log.h"
#include "engine/player/Player.h"

namespace lumenkite {

void SplashScene::start() {
    startTask(LoadScene());
}

void SplashScene::update() {
    mCurrentTime += lk::Player::get().time().deltaTime();
    // The pointer stays null until the task's delay has passed and the load has begun.
    if (mCurrentTime >= kMinimumSplashTime && mAsyncOperation) {
        mAsyncOperation->setAllowSceneActivation(true);
    }
}

lk::Task SplashScene::LoadScene() {
    co_await lk::waitSeconds(kLoadDelay);
    mAsyncOperation =
        lk::Player::get().scenes().loadSceneAsync(kStartScene, lk::LoadSceneMode::Single);
    if (!mAsyncOperation) {
        co_return; // the scene manager has logged why
    }
    // A load that starts after the minimum time is blocked here too, then released by the next
    // update.
    mAsyncOperation->setAllowSceneActivation(false);
    lk::log::info("Splash: loading scene '{}', shown after {} s of splash", kStartScene,
                  kMinimumSplashTime);
    while (!mAsyncOperation->isDone() && mAsyncOperation->progress() < 1.0f) {
        co_await mAsyncOperation;
    }
}

} // namespace lumenkite
