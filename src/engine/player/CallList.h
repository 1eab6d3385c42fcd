#pragma once
// The behaviours that receive one kind of per-frame call, in the order they started.
//
// Removal leaves a hole instead of shifting, so a behaviour disabled or destroyed while the list
// is being walked is skipped safely; holes are closed before the next walk. Behaviours added
// during a walk get their first call in the next one.

#include <cstdint>
#include <exception>
#include <vector>

namespace lk {

class Behaviour;

class CallList {
public:
    explicit CallList(int slot) : slot_(slot) {}

    void add(Behaviour& b);
    void remove(Behaviour& b);
    std::size_t size() const { return items_.size() - holes_; }

    // Calls fn on every behaviour in the list. What fn throws goes to onError with the
    // behaviour, and the walk goes on with the next one. The try block encloses the whole loop
    // rather than each call, so the common case is a bare loop of calls.
    template <class Fn, class OnError>
    void forEach(Fn&& fn, OnError&& onError) {
        if (items_.empty()) {
            return;
        }
        if (walking_ == 0 && holes_ > 0) {
            compact();
        }
        ++walking_;
        const std::size_t n = items_.size();
        std::size_t i = 0;
        while (i < n) {
            try {
                for (; i < n; ++i) {
                    if (Behaviour* b = items_[i]) {
                        fn(*b);
                    }
                }
            } catch (...) {
                if (Behaviour* b = items_[i]) {
                    onError(*b);
                }
                ++i;
            }
        }
        --walking_;
    }

private:
    void compact();

    std::vector<Behaviour*> items_;
    std::size_t holes_ = 0;
    int walking_ = 0;
    int slot_;
};

} // namespace lk
