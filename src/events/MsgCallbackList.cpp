#include "events/MsgCallbackList.h"

#include <algorithm>

namespace lumenkite {

std::vector<MsgCallback>& MsgCallbackList::own() {
    if (block_ == nullptr) {
        block_ = new Block();
    } else if (block_->shares > 1) {
        auto* copy = new Block{1, block_->items};
        --block_->shares;
        block_ = copy;
    }
    return block_->items;
}

void MsgCallbackList::Append(MsgCallback callback) {
    own().push_back(std::move(callback));
}

bool MsgCallbackList::RemoveLast(const MsgCallback& callback) {
    auto current = items();
    auto found = std::find(current.rbegin(), current.rend(), callback);
    if (found == current.rend()) {
        return false;
    }
    auto index = static_cast<std::size_t>(std::distance(found, current.rend()) - 1);
    auto& mine = own();
    mine.erase(mine.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void MsgCallbackList::Invoke(const MsgParams* param) const {
    // The snapshot keeps the storage alive and unchanged while the callbacks run, even when one
    // of them unsubscribes, subscribes or clears the whole bus.
    const MsgCallbackList snapshot(*this);
    for (const MsgCallback& callback : snapshot.items()) {
        callback(param);
    }
}

} // namespace lumenkite
