/*
 * Turns the addressable system's handle-based instantiation into a plain call that returns the
 * object or throws. Init starts the system, and its completion callback sets the static flag that
 * Instantiate checks first. Callers therefore have to wait for Ready after calling Init.
 */
#include "resources/addressable/SyncAddressables.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <stdexcept>

namespace lumenkite {

namespace lka = lk::addressable;

void SyncAddressables::Init() {
    lka::OperationHandle handle = lka::AddressableSystem::get().initialize();
    handle.onCompleted([handle](lka::Operation&) { InitDone(handle); });
}

void SyncAddressables::InitDone(const lka::OperationHandle& /*handle*/) {
    s_Initialized = true;
}

lk::SceneObject* SyncAddressables::Instantiate(const std::string& key, lk::Transform* parent,
                                               bool instantiateInWorldSpace) {
    if (!Ready()) {
        throw std::runtime_error("Whoa there friend!  We haven't init'd yet!");
    }
    lka::OperationHandle handle = lka::AddressableSystem::get().instantiate(
        key, parent ? parent->sceneObject() : nullptr, instantiateInWorldSpace);
    // The result can be read only from a finished operation. One that is still waiting, for
    // instance on a provider that works asynchronously, is reported here instead of being waited
    // for.
    if (!handle.isDone()) {
        throw std::runtime_error("Sync Instantiate failed to finish! " + key);
    }
    lk::SceneObject* instance = handle.resultAs<lk::Handle<lk::SceneObject>>().get();
    if (instance == nullptr) {
        throw std::runtime_error(
            "Sync Instantiate has null result " + key +
            (handle.failure().empty() ? std::string() : " Exception: " + handle.failure()));
    }
    return instance;
}

} // namespace lumenkite
