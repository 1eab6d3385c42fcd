#pragma once
// The callbacks subscribed under one event key, in subscription order (the same callback may
// occur more than once).
//
// A publication calls exactly the callbacks that were subscribed when it began, whatever its
// callbacks subscribe, unsubscribe or clear meanwhile, and it copies nothing to get there: it
// walks the list's storage in place. While any publication is under way (on any list), a change
// to a list that a running publication may be walking goes to a fresh copy of the storage, and
// the old storage is set aside until the outermost publication ends. Storage made during a
// publication and not yet walked by one is changed in place, so subscribing many callbacks from
// inside a handler copies the list once, not once per callback. Main thread only.

#include "events/MsgCallback.h"

#include <span>
#include <vector>

namespace lumenkite {

class MsgCallbackList {
public:
    MsgCallbackList() = default;
    MsgCallbackList(const MsgCallbackList& other);
    MsgCallbackList(MsgCallbackList&& other) noexcept : block_(other.block_) {
        other.block_ = nullptr;
    }
    MsgCallbackList& operator=(MsgCallbackList other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~MsgCallbackList() { release(block_); }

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
    void Invoke(const MsgParams* param) const {
        Block* block = block_;
        if (block == nullptr) {
            return;
        }
        // From here on nothing changes this storage or frees it until the publication ends,
        // even when a callback erases this list.
        if (block->fresh) {
            block->fresh = false;
        }
        const Publication publication;
        for (const MsgCallback& callback : block->items) {
            callback.callSet(param);
        }
    }

    // Whether a publication is under way, on any list.
    static bool PublicationUnderWay() { return underWay_; }

private:
    struct Block {
        std::vector<MsgCallback> items;
        // Made while a publication was under way and walked by none since: safe to change.
        bool fresh = false;
    };

    // Marks a publication under way for its lifetime, however it ends. Only whether one is
    // under way is kept, not how many: the outermost sets and clears the mark with constants, so
    // consecutive publications never wait on each other's update of it.
    class Publication {
    public:
        Publication() : outermost_(!underWay_) { underWay_ = true; }
        ~Publication() {
            if (outermost_) {
                underWay_ = false;
                if (!retired_.empty()) {
                    FreeRetired();
                }
            }
        }
        Publication(const Publication&) = delete;
        Publication& operator=(const Publication&) = delete;

    private:
        bool outermost_;
    };

    // Makes the storage safe to change: a fresh copy when a running publication may walk it.
    std::vector<MsgCallback>& own();
    // Frees the storage, or sets it aside while a publication may still walk it.
    static void release(Block* block);
    static void FreeRetired();

    Block* block_ = nullptr;

    static inline bool underWay_ = false;
    // Storage replaced or dropped during publications, freed when the outermost one ends.
    static inline std::vector<Block*> retired_;
};

} // namespace lumenkite
