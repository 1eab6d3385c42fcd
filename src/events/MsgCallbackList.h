#pragma once
// The callbacks subscribed under one event key, in subscription order (the same callback may
// occur more than once).
//
// Copying a list shares its storage; a change made while the storage is shared goes to a fresh
// copy. A publication takes such a copy and calls exactly the callbacks that were subscribed when
// it began, whatever its callbacks subscribe or unsubscribe meanwhile, and a publication that
// nothing disturbs copies nothing. The share count is not atomic: main thread only.

#include "events/MsgCallback.h"

#include <cstdint>
#include <span>
#include <vector>

namespace lumenkite {

class MsgCallbackList {
public:
    MsgCallbackList() = default;
    MsgCallbackList(const MsgCallbackList& other) : block_(other.block_) { retain(); }
    MsgCallbackList(MsgCallbackList&& other) noexcept : block_(other.block_) {
        other.block_ = nullptr;
    }
    MsgCallbackList& operator=(MsgCallbackList other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~MsgCallbackList() { release(); }

    std::span<const MsgCallback> items() const {
        return block_ != nullptr ? std::span<const MsgCallback>(block_->items)
                                 : std::span<const MsgCallback>();
    }
    std::size_t size() const { return items().size(); }
    bool empty() const { return size() == 0; }
    const MsgCallback& operator[](std::size_t index) const { return items()[index]; }

    void Append(MsgCallback callback);
    // Removes the last occurrence of the callback; false when it is not in the list.
    bool RemoveLast(const MsgCallback& callback);

    // Calls every callback in order with the same argument array. What a callback throws ends
    // the publication and goes on to the caller.
    void Invoke(const MsgParams* param) const;

private:
    struct Block {
        std::uint32_t shares = 1;
        std::vector<MsgCallback> items;
    };

    void retain() {
        if (block_ != nullptr) {
            ++block_->shares;
        }
    }
    void release() {
        if (block_ != nullptr && --block_->shares == 0) {
            delete block_;
        }
        block_ = nullptr;
    }
    // Makes the storage this list's own before a change.
    std::vector<MsgCallback>& own();

    Block* block_ = nullptr;
};

} // namespace lumenkite
