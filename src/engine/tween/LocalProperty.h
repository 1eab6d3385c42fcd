#pragma once
// The local properties of a transform that punches and shakes move. Internal to the tween
// facility.

#include "engine/scene/Transform.h"

namespace lk::tween_detail {

enum class LocalProperty { Position, Scale, Euler };

inline Vec3 readLocal(const Transform& t, LocalProperty p) {
    return p == LocalProperty::Position ? t.localPosition()
           : p == LocalProperty::Scale  ? t.localScale()
                                        : t.localEulerAngles();
}

inline void writeLocal(Transform& t, LocalProperty p, Vec3 v) {
    if (p == LocalProperty::Position) {
        t.setLocalPosition(v);
    } else if (p == LocalProperty::Scale) {
        t.setLocalScale(v);
    } else {
        t.setLocalEulerAngles(v);
    }
}

} // namespace lk::tween_detail
