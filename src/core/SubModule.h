#pragma once
// The base of every module: a singleton whose lifecycle operations do nothing until overridden.
//
// IsInited is false by default, which holds the runtime's init chain at this module for ever, so
// a module that is registered must override it.

#include "core/IModule.h"
#include "core/Singleton.h"

#include <type_traits>

namespace lumenkite {

template <class T>
class SubModule : public Singleton<T>, public IModule {
public:
    void Init() override {}
    void Dispose() override {}
    bool IsInited() const override { return false; }
    void Update() override {}
    void LateUpdate() override {}
    void FixedUpdate() override {}
    void OnApplicationPause(bool /*pause*/) override {}

    // The per-frame calls T declares itself; those left to this base do nothing. A module class
    // that others may derive from cannot tell, and gets them all.
    unsigned FrameCalls() const override {
        if constexpr (!std::is_final_v<T>) {
            return kAllModuleCalls;
        } else {
            unsigned calls = 0;
            if constexpr (!std::is_same_v<decltype(&T::Update), void (SubModule::*)()>) {
                calls |= kModuleUpdate;
            }
            if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (SubModule::*)()>) {
                calls |= kModuleLateUpdate;
            }
            if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (SubModule::*)()>) {
                calls |= kModuleFixedUpdate;
            }
            return calls;
        }
    }

protected:
    SubModule() = default;
};

} // namespace lumenkite
