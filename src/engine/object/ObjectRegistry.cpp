/*
 * Hands out and retires the ids behind weak handles, reusing freed slots while the generation that
 * remove raises keeps old ids from matching.
 */
#include "engine/object/ObjectRegistry.h"

namespace lk {

ObjectId ObjectRegistry::add(Object* object) {
    if (slots_.empty()) {
        slots_.emplace_back(); // slot 0
    }
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object = object;
    // Slot 3 in generation 2 gives 2 * 2^32 + 3 = 8589934595; once that slot is freed, its next id
    // uses generation 3.
    return (static_cast<ObjectId>(slot.generation) << 32) | index;
}

void ObjectRegistry::remove(ObjectId id) {
    auto index = static_cast<std::uint32_t>(id);
    if (index == 0 || index >= slots_.size()) {
        return;
    }
    Slot& slot = slots_[index];
    if (slot.generation != static_cast<std::uint32_t>(id >> 32)) {
        return;
    }
    slot.object = nullptr;
    // Generation 0 is skipped on wrap-around so that no live id is ever 0.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    freeSlots_.push_back(index);
}

} // namespace lk
