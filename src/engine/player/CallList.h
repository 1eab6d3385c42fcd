#pragma once
// The behaviours that receive one kind of per-frame call, in the order they started.
//
// Removal leaves a hole instead of shifting, so a behaviour disabled or destroyed while the list
// is being walked is skipped safely; holes are closed before the next walk. Behaviours added
// during a walk get their first call in the next one.

#include <cstdint>
#include <vector>

namespace lk {

class Behaviour;

class CallList {
public:
    explicit CallList(int slot) : slot_(slot) {}

    void add(Behaviour& b);
    void remove(Behaviour& b);
    std::size_t size() const { return items_.size() - holes_; }

    template <class Fn>
    void forEach(Fn&& fn) {
        if (walking_ == 0 && holes_ > 0) {
            compact();
        }
        ++walking_;
        std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (Behaviour* b = items_[i]) {
                fn(*b);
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
