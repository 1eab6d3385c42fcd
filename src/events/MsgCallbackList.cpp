#include "events/MsgCallbackList.h"

#include <algorithm>
#include <utility>

namespace lumenkite {

MsgCallbackList::MsgCallbackList(const MsgCallbackList& other) {
    if (other.block_ != nullptr) {
        block_ = new Block{other.block_->items, underWay_};
        syncBounds();
    }
}

std::vector<MsgCallback>& MsgCallbackList::own() {
    if (block_ == nullptr) {
        block_ = new Block{{}, underWay_};
    } else if (underWay_ && !block_->fresh) {
        auto* copy = new Block{block_->items, true};
        release(block_);
        block_ = copy;
        // The old storage may be freed once the publication ends: never walk it again.
        syncBounds();
    }
    return block_->items;
}

void MsgCallbackList::release(Block* block) {
    if (block == nullptr) {
        return;
    }
    if (underWay_ && !block->fresh) {
        retired_.push_back(block);
    } else {
        delete block;
    }
}

void MsgCallbackList::FreeRetired() {
    // Taken out first: a callback's destructor may itself change subscriptions.
    std::vector<Block*> retired;
    retired.swap(retired_);
    for (Block* block : retired) {
        delete block;
    }
}

void MsgCallbackList::Append(MsgCallback callback) {
    // The list holds only callbacks that are set: a publication calls them unchecked.
    if (callback) {
        own().push_back(std::move(callback));
        syncBounds();
    }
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
    syncBounds();
    return true;
}

} // namespace lumenkite
