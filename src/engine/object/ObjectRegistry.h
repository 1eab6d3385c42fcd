#pragma once
// The table through which weak handles reach live objects.
//
// Every Object registers itself on construction and leaves on destruction; leaving bumps the
// slot's generation, so a handle that still holds the old id finds nothing instead of a dangling
// pointer. Main thread only, like every engine object.

#include "engine/object/ObjectId.h"

#include <cstdint>
#include <vector>

namespace lk {

class Object;

class ObjectRegistry {
public:
    // Every handle's look-up starts here: a plain variable, with no guard to test.
    static ObjectRegistry& instance() { return instance_; }

    ObjectId add(Object* object);
    void remove(ObjectId id);
    Object* find(ObjectId id) const {
        auto index = static_cast<std::uint32_t>(id);
        if (index >= slots_.size()) {
            return nullptr;
        }
        const Slot& slot = slots_[index];
        return slot.generation == static_cast<std::uint32_t>(id >> 32) ? slot.object : nullptr;
    }
    // Registered objects (slot 0 holds none).
    std::size_t liveCount() const {
        return slots_.empty() ? 0 : slots_.size() - 1 - freeSlots_.size();
    }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static ObjectRegistry instance_;

    // Slot 0 (made by the first add) is never handed out: id 0 means "no object".
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
};

// Constant-initialised, so it exists before any other static object and goes after all of them.
inline constinit ObjectRegistry ObjectRegistry::instance_{};

} // namespace lk
