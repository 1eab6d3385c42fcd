#pragma once
// A process-wide count that goes up whenever anything that decides where objects are changes:
// a transform's or UI rectangle's local values, a parent, an active flag, an object or component
// made or removed. Code that derives something costly from placement (a mask following a
// target) keeps the stamp it worked from and skips the work while the stamp stays the same.
// Coarse on purpose: any change anywhere counts, so a missed dependency cannot leave stale
// results. Main thread only, like the objects it watches.

#include <cstdint>

namespace lk {

class PlacementStamp {
public:
    static std::uint64_t current() { return value_; }
    static void bump() { ++value_; }

private:
    static inline std::uint64_t value_ = 1;
};

} // namespace lk
