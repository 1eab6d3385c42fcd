#include "core/GameContext.h"

#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <fmt/format.h>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace lumenkite {

GameContext::GameContext() = default;

GameContext::~GameContext() {
    MonoBridge* bridge = mBridge->get();
    if (bridge == nullptr) {
        return;
    }
    bridge->OnUpdate = nullptr;
    bridge->OnLateUpdate = nullptr;
    bridge->OnFixUpdate = nullptr;
    bridge->OnPause = nullptr;
    if (lk::Player* player = lk::Player::current()) {
        player->destroy(*bridge->sceneObject());
    }
}

void GameContext::Registe(IModule* module) {
    const auto& modules = moduleList.get();
    if (module == nullptr || isPlaying ||
        std::find(modules.begin(), modules.end(), module) != modules.end()) {
        return;
    }
    moduleList.mutate().push_back(module);
    ++listVersion_;
}

void GameContext::UnRegiste(IModule* module) {
    auto& modules = moduleList.mutate();
    auto it = std::find(modules.begin(), modules.end(), module);
    if (module == nullptr || it == modules.end()) {
        return;
    }
    if (module == mCurModule) {
        // The turn goes back to the module before it, which has reported itself initialised, so
        // the chain moves on to the module after it; with none before, the chain starts again at
        // the new first module.
        mCurModule = it == modules.begin() ? nullptr : *std::prev(it);
    }
    modules.erase(it);
    ++listVersion_;
}

void GameContext::Start() {
    if (mBridge->get() != nullptr) {
        return;
    }
    lk::SceneObject* object = lk::SceneObject::create("GameContext");
    lk::Player::get().scenes().surviveSceneChanges(*object);
    MonoBridge* bridge = object->addComponent<MonoBridge>();
    bridge->OnUpdate = [this] { Update(); };
    bridge->OnLateUpdate = [this] { LateUpdate(); };
    bridge->OnFixUpdate = [this] { FixUpdate(); };
    bridge->OnPause = [this](bool pause) { OnApplicationPause(pause); };
    mBridge = lk::Handle<MonoBridge>(bridge);
    isPlaying = true;
    allInit = false;
}

void GameContext::End() {
    // A bridge that was made once marks a started runtime, even after the engine destroyed it
    // (at shutdown the bridge's object may go before the main component ends the runtime).
    if (mBridge->id() == lk::kNoObject) {
        return;
    }
    isPlaying = false;
    forEachModule("End", [](IModule& m) { m.Dispose(); });
}

void GameContext::Update() {
    if (!allInit && !moduleList->empty()) {
        advanceInitChain();
    }
    forEachModuleIn(modulesFor(0), "Update", [](IModule& m) { m.Update(); });
}

void GameContext::LateUpdate() {
    forEachModuleIn(modulesFor(1), "LateUpdate", [](IModule& m) { m.LateUpdate(); });
}

void GameContext::FixUpdate() {
    forEachModuleIn(modulesFor(2), "FixUpdate", [](IModule& m) { m.FixedUpdate(); });
}

void GameContext::sortModulesByCall() {
    constexpr ModuleCall kCalls[] = {kModuleUpdate, kModuleLateUpdate, kModuleFixedUpdate};
    for (std::size_t i = 0; i < std::size(kCalls); ++i) {
        callModules_[i].clear();
        for (IModule* m : moduleList.get()) {
            if ((m->FrameCalls() & kCalls[i]) != 0) {
                callModules_[i].push_back(m);
            }
        }
    }
    callsVersion_ = listVersion_;
    callsStamp_ = IModule::frameCallsStamp();
}

void GameContext::OnApplicationPause(bool pause) {
    forEachModule("OnApplicationPause", [pause](IModule& m) { m.OnApplicationPause(pause); });
}

namespace {
// The module's class name without namespaces ("MsgMgr"), for the start-up log.
std::string moduleName(const IModule& module) {
    const char* mangled = typeid(module).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void initModule(IModule& module) {
    lk::log::info("GameContext: {}.Init", moduleName(module));
    module.Init();
}
} // namespace

void GameContext::advanceInitChain() {
    const auto& modules = moduleList.get();
    if (mCurModule == nullptr) {
        // The current module is set before Init runs: a module whose Init throws stays the
        // current one, and the chain moves on once it reports itself initialised.
        mCurModule = modules.front();
        initModule(*mCurModule.get());
        return;
    }
    if (!mCurModule.get()->IsInited()) {
        return;
    }
    auto next = std::next(std::find(modules.begin(), modules.end(), mCurModule.get()));
    if (next == modules.end()) {
        allInit = true;
        mCurModule = nullptr;
        lk::log::info("GameContext: all {} modules initialised", modules.size());
        return;
    }
    mCurModule = *next;
    initModule(*mCurModule.get());
}

namespace {
[[noreturn]] void throwListChanged(const char* operation) {
    throw std::logic_error(fmt::format(
        "GameContext.{}: the module list was changed while it was being walked", operation));
}
} // namespace

template <class Call>
void GameContext::forEachModuleIn(const std::vector<IModule*>& modules, const char* operation,
                                  Call&& call) {
    const std::uint64_t version = listVersion_;
    // By index, and left at once after a change: a change rebuilds the vector.
    for (std::size_t i = 0; i < modules.size(); ++i) {
        call(*modules[i]);
        if (listVersion_ != version) {
            throwListChanged(operation);
        }
    }
}

template <class Call>
void GameContext::forEachModule(const char* operation, Call&& call) {
    const std::uint64_t version = listVersion_;
    const auto& modules = moduleList.get();
    for (auto it = modules.begin(); it != modules.end(); ++it) {
        call(**it);
        // Checked before the iterator moves on: the node it points at may be gone.
        if (listVersion_ != version) {
            throwListChanged(operation);
        }
    }
}

} // namespace lumenkite
