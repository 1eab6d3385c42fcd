#pragma once
// The component through which the engine's frame reaches GameContext: each engine hook calls its
// callback when one is set and does nothing otherwise.

#include "engine/scene/Behaviour.h"

#include <functional>

namespace lumenkite {

class MonoBridge final : public lk::Behaviour {
    LK_CLASS(MonoBridge, lk::Behaviour)
public:
    std::function<void()> OnAwake;
    std::function<void()> OnStart;
    std::function<void()> OnUpdate;
    std::function<void()> OnLateUpdate;
    std::function<void()> OnFixUpdate;
    std::function<void(bool)> OnPause;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void fixedUpdate() override;
    void onApplicationPause(bool paused) override;

    static void describe(lk::TypeBuilder<MonoBridge>&) {}
};

} // namespace lumenkite
