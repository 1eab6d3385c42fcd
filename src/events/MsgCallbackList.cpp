#include "events/MsgCallbackList.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace lumenkite {

MsgCallbackList::MsgCallbackList(const MsgCallbackList& other) {
    if (other.block_ != nullptr) {
        block_ = NewBlock(other.block_->items);
        syncBounds();
    }
}

MsgCallbackList::Block* MsgCallbackList::NewBlock(std::vector<MsgCallback> items) {
    auto block = std::make_unique<Block>(Block{std::move(items), underWay_});
    if (block->fresh) {
        fresh_.push_back(block.get());
        setAside_ = true;
    }
    return block.release();
}

std::vector<MsgCallback>& MsgCallbackList::own() {
    if (block_ == nullptr) {
        block_ = NewBlock({});
    } else if (underWay_ && !block_->fresh) {
        Block* copy = NewBlock(block_->items);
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
    // Fresh storage is set aside too: the list of fresh storage still points at it.
    if (underWay_) {
        retired_.push_back(block);
        setAside_ = true;
    } else {
        delete block;
    }
}

void MsgCallbackList::EndPublications() {
    for (Block* block : fresh_) {
        block->fresh = false;
    }
    fresh_.clear();
    setAside_ = false;
    // The mark goes before the freeing: a callback's destructor may itself change subscriptions,
    // which then change their storage in place.
    underWay_ = false;
    // Taken out first, for the same reason.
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
