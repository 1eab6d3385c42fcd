/*
 * Keeps behaviours in call order while each one stores its own index per list, so joining twice is
 * harmless and leaving needs no search.
 */
#include "engine/player/CallList.h"

#include "engine/scene/Behaviour.h"

namespace lk {

void CallList::add(Behaviour& b) {
    if (b.listIndex_[slot_] >= 0) {
        return;
    }
    b.listIndex_[slot_] = static_cast<std::int32_t>(items_.size());
    items_.push_back(&b);
}

void CallList::remove(Behaviour& b) {
    std::int32_t index = b.listIndex_[slot_];
    if (index < 0) {
        return;
    }
    items_[static_cast<std::size_t>(index)] = nullptr;
    b.listIndex_[slot_] = -1;
    ++holes_;
}

void CallList::compact() {
    std::size_t out = 0;
    for (Behaviour* b : items_) {
        // A, hole, C becomes A, C, and C's stored index drops from 2 to 1.
        if (b != nullptr) {
            b->listIndex_[slot_] = static_cast<std::int32_t>(out);
            items_[out++] = b;
        }
    }
    items_.resize(out);
    holes_ = 0;
}

} // namespace lk
