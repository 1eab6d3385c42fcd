#pragma once
// A component with a life: the frame loop calls the hooks below on it.
//
// Order for one behaviour: awake (when its object first becomes active, enabled or not) →
// onEnable → start (before its first frame) → every frame: fixedUpdate (per physics step),
// update, lateUpdate, onGui → onDisable (when disabled or its object deactivated) → onDestroy.
// Hooks run on the main thread; an exception thrown from one is logged and the frame goes on.

#include "engine/scene/Component.h"
#include "engine/task/Task.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace lk {

// The per-frame hooks a behaviour class overrides; the frame loop calls only those.
enum BehaviourCall : std::uint32_t {
    kCallUpdate = 1u << 0,
    kCallLateUpdate = 1u << 1,
    kCallFixedUpdate = 1u << 2,
    kCallGui = 1u << 3,
    kCallPause = 1u << 4,
};
inline constexpr int kBehaviourCallLists = 5;

class Behaviour : public Component {
    LK_CLASS(Behaviour, Component)
public:
    Behaviour() = default;
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an active object: receiving its per-frame calls.
    bool isActiveAndEnabled() const { return running_; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onGui() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Stepped tasks owned by this behaviour; they stop when it is destroyed or its object is
    // deactivated (not when it is merely disabled). The task runs at once up to its first wait.
    TaskHandle startTask(Task task);
    void stopTask(TaskHandle task);
    void stopAllTasks();

    // Calls the method registered under `method` (TypeBuilder::method) after `delay` seconds of
    // game time, and then every `repeatRate` seconds when that is positive. Unknown names log an
    // error. Pending calls end when the behaviour is destroyed.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float repeatRate);
    void cancelInvoke(); // all pending calls of this behaviour
    void cancelInvoke(std::string_view method);
    bool isInvoking(std::string_view method) const;

    template <class T>
    static constexpr std::uint32_t lkClassFlags() {
        std::uint32_t calls = 0;
        if (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) {
            calls |= kCallUpdate;
        }
        if (!std::is_same_v<decltype(&T::lateUpdate), void (Behaviour::*)()>) {
            calls |= kCallLateUpdate;
        }
        if (!std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()>) {
            calls |= kCallFixedUpdate;
        }
        if (!std::is_same_v<decltype(&T::onGui), void (Behaviour::*)()>) {
            calls |= kCallGui;
        }
        if (!std::is_same_v<decltype(&T::onApplicationPause), void (Behaviour::*)(bool)>) {
            calls |= kCallPause;
        }
        return calls;
    }

    static void describe(TypeBuilder<Behaviour>&) {}

private:
    friend class SceneObject;
    friend class Player;
    friend class BehaviourLifecycle;
    friend class CallList;
    friend class ObjectCopier;
    friend class SceneFileReader;

    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool hasTasks_ = false;
    std::int32_t listIndex_[kBehaviourCallLists] = {-1, -1, -1, -1, -1};
};

} // namespace lk
