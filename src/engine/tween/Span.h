#pragma once
// The values a tween moves between, and the value at a given eased share of a cycle. Internal to
// the tween facility.

#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <cmath>

namespace lk::tween_detail {

inline float snapped(float v) {
    return std::round(v);
}
inline Vec3 snapped(Vec3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

template <class T>
struct Span {
    T start{};
    T end{};

    // Share 0 and 1 give the cycle's own start and end exactly; an incremental cycle n runs from
    // start + n * change to start + (n + 1) * change.
    T at(float share, int cycle, LoopType type, bool snapping) const {
        T from = start;
        T to = end;
        if (type == LoopType::Incremental && cycle > 0) {
            T change = end - start;
            from = start + change * static_cast<float>(cycle);
            to = start + change * static_cast<float>(cycle + 1);
        }
        if (share == 1) {
            return to;
        }
        if (share == 0) {
            return from;
        }
        T value = from + (to - from) * share;
        return snapping ? snapped(value) : value;
    }
};

} // namespace lk::tween_detail
