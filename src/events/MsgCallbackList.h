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
    MsgCallbackList(MsgCallbackList&& other) noexcept
        : block_(other.block_), begin_(other.begin_), end_(other.end_) {
        other.block_ = nullptr;
        other.begin_ = other.end_ = nullptr;
    }
    MsgCallbackList& operator=(MsgCallbackList other) noexcept {
        std::swap(block_, other.block_);
        std::swap(begin_, other.begin_);
        std::swap(end_, other.end_);
        return *this;
    }
    ~MsgCallbackList() { release(block_); }

    std::span<const MsgCallback> items() const { return {begin_, end_}; }
    std::size_t size() const { return items().size(); }
    bool empty() const { return size() == 0; }
    const MsgCallback& operator[](std::size_t index) const { return items()[index]; }

    void Append(MsgCallback callback);
    // Removes the last occurrence of the callback; false when it is not in the list.
    bool RemoveLast(const MsgCallback& callback);

    // Calls every callback in order with the same argument array. What a callback throws ends
    // the publication and goes on to the caller.
    void Invoke(const MsgParams* param) const {
        const MsgCallback* callback = begin_;
        const MsgCallback* const end = end_;
        if (callback == end) {
            return;
        }
        // From here on nothing changes this storage or frees it until the publication ends,
        // even when a callback erases this list.
        if (underWay_) {
            // A publication from inside another, maybe of storage made during the outer one. The
            // outermost publication frees what is set aside. (Outside publications no storage
            // is fresh, so the outermost one has nothing to mark.)
            block_->fresh = false;
            Call(callback, end, param);
        } else {
            const OutermostPublication publication;
            Call(callback, end, param);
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
    // New storage; made during a publication, it is fresh until that publication ends.
    static Block* NewBlock(std::vector<MsgCallback> items);

    static void Call(const MsgCallback* callback, const MsgCallback* end, const MsgParams* param) {
        for (; callback != end; ++callback) {
            callback->callSet(param);
        }
    }

    // Marks a publication under way for the lifetime of the outermost one, however it ends, and
    // frees the storage set aside meanwhile. Only whether one is under way is kept, not how
    // many: the mark is set and cleared with constants, so consecutive publications never wait
    // on each other's update of it.
    class OutermostPublication {
    public:
        OutermostPublication() { underWay_ = true; }
        ~OutermostPublication() {
            if (setAside_) {
                EndPublications();
            }
            underWay_ = false;
        }
        OutermostPublication(const OutermostPublication&) = delete;
        OutermostPublication& operator=(const OutermostPublication&) = delete;
    };

    // Makes the storage safe to change: a fresh copy when a running publication may walk it.
    std::vector<MsgCallback>& own();
    // Points the walk's bounds at the storage's callbacks, after any change to them.
    void syncBounds() {
        begin_ = block_->items.data();
        end_ = begin_ + block_->items.size();
    }
    // Frees the storage, or sets it aside while a publication is under way.
    static void release(Block* block);
    // The end of the outermost publication: no storage is fresh any more, and what was set aside
    // is freed.
    static void EndPublications();

    Block* block_ = nullptr;
    // The storage's callbacks, kept here so that a publication reaches them with one load
    // fewer than through the block. Empty when the list is.
    const MsgCallback* begin_ = nullptr;
    const MsgCallback* end_ = nullptr;

    static inline bool underWay_ = false;
    // Whether the outermost publication has storage to unmark or free when it ends.
    static inline bool setAside_ = false;
    // Storage made during publications, unmarked when the outermost one ends.
    static inline std::vector<Block*> fresh_;
    // Storage replaced or dropped during publications, freed when the outermost one ends.
    static inline std::vector<Block*> retired_;
};

} // namespace lumenkite
