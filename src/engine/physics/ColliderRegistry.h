#pragma once
// Every collider that exists, in no particular order. Main thread only.

#include <cstddef>
#include <vector>

namespace lk {

class Collider;

class ColliderRegistry {
public:
    static const std::vector<Collider*>& all() { return colliders(); }

private:
    friend class Collider;
    static std::vector<Collider*>& colliders();
    // Constant time both ways: removal moves the last collider into the freed slot.
    static void add(Collider& collider);
    static void remove(Collider& collider);
};

} // namespace lk
