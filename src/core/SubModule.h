#pragma once
// The base of every module: a singleton whose lifecycle operations do nothing until overridden.
//
// IsInited is false by default, which holds the runtime's init chain at this module for ever, so
// a module that is registered must override it.

#include "core/IModule.h"
#include "core/Singleton.h"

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

protected:
    SubModule() = default;
};

} // namespace lumenkite
