#pragma once
// A list of listeners called in the order they were added.
//
// A listener may add or remove listeners (itself included) while the event is being raised:
// removed ones are not called any more, added ones are called from the next raise on. A listener
// that throws is logged and the others still run. Copying an event copies no listener: listeners
// are callbacks, and callbacks are never copied with the object that holds them.

#include "engine/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace lk {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    UIEvent() = default;
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }
    UIEvent(UIEvent&&) noexcept = default;
    UIEvent& operator=(UIEvent&&) noexcept = default;

    ListenerId addListener(Listener fn) {
        ListenerId id = nextId_++;
        entries_.push_back({id, std::move(fn)});
        return id;
    }
    // False when no listener has that id.
    bool removeListener(ListenerId id) {
        for (auto& e : entries_) {
            if (e.id == id && e.fn) {
                e.fn = nullptr;
                compact();
                return true;
            }
        }
        return false;
    }
    void removeAllListeners() {
        for (auto& e : entries_) {
            e.fn = nullptr;
        }
        compact();
    }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const auto& e : entries_) {
            n += e.fn ? 1 : 0;
        }
        return n;
    }

    void invoke(Args... args) {
        ++raising_;
        std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
            if (!entries_[i].fn) {
                continue;
            }
            Listener fn = entries_[i].fn; // the list may grow (and move) while it runs
            try {
                fn(args...);
            } catch (const std::exception& e) {
                log::error("A UI event listener failed: {}", e.what());
            }
        }
        --raising_;
        compact();
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    void compact() {
        if (raising_ == 0) {
            std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
        }
    }

    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
    int raising_ = 0;
};

} // namespace lk
