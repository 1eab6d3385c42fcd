#pragma once
// The module runtime: an ordered list of registered modules, initialised one after another (one
// per frame, each once the previous reports IsInited), and driven every frame by the engine
// through a MonoBridge on a scene object "GameContext" that survives scene changes.
//
// No operation catches what a module throws: the exception leaves the operation at once (the
// modules after the failing one miss that call in that frame) and reaches the frame loop, which
// logs it as a failed MonoBridge hook and goes on with the next frame. Changing the module list
// from inside one of the walks over it ends the walk with a std::logic_error after the change.
// The per-frame calls go only to the modules that have work in them (IModule::FrameCalls).
// Main thread only.

#include "core/IModule.h"
#include "core/MonoBridge.h"
#include "core/ReadOnly.h"
#include "engine/object/Handle.h"

#include <cstdint>
#include <list>
#include <vector>

namespace lumenkite {

class GameContext {
public:
    GameContext();
    // Detaches the bridge's hooks and destroys its scene object, so that the engine never calls
    // into a runtime that is gone.
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // Appends a module, unless it is null, already registered, or the runtime is playing (all
    // silently ignored).
    void Registe(IModule* module);
    // Removes a registered module; allowed at any time. Removing the module whose turn it is
    // hands the turn on: the next module's Init follows in the next frame.
    void UnRegiste(IModule* module);

    // Creates the bridge (a second call is ignored while it lives) and closes registration.
    void Start();
    // Disposes every registered module, in order, and opens registration again. Nothing when the
    // runtime was never started; a second call disposes every module again.
    void End();

    // The bridge's hooks: one step of the init chain then Update on every module; and the
    // forwarding of the other engine callbacks to every module, initialised or not.
    void Update();
    void LateUpdate();
    void FixUpdate();
    void OnApplicationPause(bool pause);

    // The forwarding component, once Start has made it; a destroyed bridge reads as null.
    ReadOnly<lk::Handle<MonoBridge>, GameContext> mBridge;
    // True between Start and End; registration is closed meanwhile.
    ReadOnly<bool, GameContext> isPlaying{false};
    // True once every registered module has reported itself initialised.
    ReadOnly<bool, GameContext> allInit{false};
    // The registered modules in registration order.
    ReadOnly<std::list<IModule*>, GameContext> moduleList;
    // The module whose initialisation is under way (one of moduleList), or null before the first
    // step and after the last.
    ReadOnly<IModule*, GameContext> mCurModule{nullptr};

private:
    void advanceInitChain();
    // Calls `call` on every module in list order; throws once the list has changed under it.
    template <class Call>
    void forEachModule(const char* operation, Call&& call);
    // The same over the modules one per-frame call reaches.
    template <class Call>
    void forEachModuleIn(const std::vector<IModule*>& modules, const char* operation, Call&& call);
    // The modules, in list order, whose FrameCalls include the call of `slot` (0 update, 1 late
    // update, 2 fixed update).
    const std::vector<IModule*>& modulesFor(std::size_t slot) {
        if (callsVersion_ != listVersion_ || callsStamp_ != IModule::frameCallsStamp()) {
            sortModulesByCall();
        }
        return callModules_[slot];
    }
    void sortModulesByCall();

    // Bumped by every change of moduleList, so that a walk over it notices the change.
    std::uint64_t listVersion_ = 0;
    // The modules of each per-frame call (update, late update, fixed update), as of
    // callsVersion_.
    std::vector<IModule*> callModules_[3];
    std::uint64_t callsVersion_ = ~std::uint64_t{0};
    std::uint64_t callsStamp_ = 0; // IModule::frameCallsStamp() as of the sort
};

} // namespace lumenkite
