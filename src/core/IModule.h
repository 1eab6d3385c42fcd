#pragma once
// The lifecycle every process-wide module shares; GameContext drives it.

#include <cstdint>

namespace lumenkite {

// The per-frame calls of a module, as flags.
enum ModuleCall : unsigned {
    kModuleUpdate = 1u << 0,
    kModuleLateUpdate = 1u << 1,
    kModuleFixedUpdate = 1u << 2,
    kAllModuleCalls = kModuleUpdate | kModuleLateUpdate | kModuleFixedUpdate,
};

class IModule {
public:
    virtual ~IModule() = default;

    // Begins initialisation; called once per start of the runtime, when the module's turn comes.
    virtual void Init() = 0;
    // Releases everything; called when the runtime ends.
    virtual void Dispose() = 0;
    // True once the module is ready; polled once per frame while it is the module whose turn it
    // is.
    virtual bool IsInited() const = 0;
    // Every frame.
    virtual void Update() = 0;
    // Every frame, after all per-frame updates.
    virtual void LateUpdate() = 0;
    // Every physics step.
    virtual void FixedUpdate() = 0;
    // The application was paused (true) or resumed (false).
    virtual void OnApplicationPause(bool pause) = 0;

    // The per-frame calls (ModuleCall flags) that do something in this module: GameContext
    // makes only those. A module whose answer changes says so with FrameCallsChanged().
    virtual unsigned FrameCalls() const { return kAllModuleCalls; }

    // Some module's FrameCalls answer changed: GameContext asks every module again.
    static void FrameCallsChanged() { ++frameCallsStamp_; }
    static std::uint64_t frameCallsStamp() { return frameCallsStamp_; }

private:
    static inline std::uint64_t frameCallsStamp_ = 0;
};

} // namespace lumenkite
