#pragma once
// A synchronous instantiation through the addressable system, for content served by the
// synchronous providers. Ready once the system's initialisation (started by Init) has completed.

#include "engine/addressable/AddressableSystem.h"

#include <string>

namespace lk {
class Transform;
}

namespace lumenkite {

class SyncAddressables {
public:
    static inline bool s_Initialized = false;

    static bool Ready() { return s_Initialized; }
    static void Init();
    static void InitDone(const lk::addressable::OperationHandle& handle);
    // Throws std::runtime_error when not ready, when the instantiation does not finish inside the
    // call, or when it gives no instance.
    static lk::SceneObject* Instantiate(const std::string& key, lk::Transform* parent,
                                        bool instantiateInWorldSpace);
};

} // namespace lumenkite
