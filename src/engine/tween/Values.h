#pragma once
// The values tweens move between, seen as a few float parts (a Vec3 has three, a Color four, a
// Rect four …), and the value at a given eased share of a cycle. Internal to the tween facility.

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <cmath>

namespace lk {

// The two colours of a line renderer (start and end), tweened together.
struct ColorPair {
    Color start;
    Color end;
    constexpr bool operator==(const ColorPair&) const = default;
};

} // namespace lk

namespace lk::tween_detail {

template <class T>
struct Parts;

template <>
struct Parts<float> {
    static constexpr int count = 1;
    static float get(const float& v, int) { return v; }
    static void set(float& v, int, float p) { v = p; }
};
template <>
struct Parts<Vec2> {
    static constexpr int count = 2;
    static float get(const Vec2& v, int i) { return i == 0 ? v.x : v.y; }
    static void set(Vec2& v, int i, float p) { (i == 0 ? v.x : v.y) = p; }
};
template <>
struct Parts<Vec3> {
    static constexpr int count = 3;
    static float get(const Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
    static void set(Vec3& v, int i, float p) { (i == 0 ? v.x : i == 1 ? v.y : v.z) = p; }
};
template <>
struct Parts<Vec4> {
    static constexpr int count = 4;
    static float get(const Vec4& v, int i) {
        return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w;
    }
    static void set(Vec4& v, int i, float p) {
        (i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w) = p;
    }
};
template <>
struct Parts<Color> {
    static constexpr int count = 4;
    static float get(const Color& v, int i) {
        return i == 0 ? v.r : i == 1 ? v.g : i == 2 ? v.b : v.a;
    }
    static void set(Color& v, int i, float p) {
        (i == 0 ? v.r : i == 1 ? v.g : i == 2 ? v.b : v.a) = p;
    }
};
template <>
struct Parts<Rect> {
    static constexpr int count = 4;
    static float get(const Rect& v, int i) {
        return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.width : v.height;
    }
    static void set(Rect& v, int i, float p) {
        (i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.width : v.height) = p;
    }
};
template <>
struct Parts<ColorPair> {
    static constexpr int count = 8;
    static float get(const ColorPair& v, int i) {
        return Parts<Color>::get(i < 4 ? v.start : v.end, i % 4);
    }
    static void set(ColorPair& v, int i, float p) {
        Parts<Color>::set(i < 4 ? v.start : v.end, i % 4, p);
    }
};

// a + b * k, part by part.
template <class T>
T addScaled(const T& a, const T& b, float k) {
    T out = a;
    for (int i = 0; i < Parts<T>::count; ++i) {
        Parts<T>::set(out, i, Parts<T>::get(a, i) + Parts<T>::get(b, i) * k);
    }
    return out;
}
template <class T>
T difference(const T& a, const T& b) {
    T out = a;
    for (int i = 0; i < Parts<T>::count; ++i) {
        Parts<T>::set(out, i, Parts<T>::get(a, i) - Parts<T>::get(b, i));
    }
    return out;
}
template <class T>
float distance(const T& a, const T& b) {
    float sum = 0;
    for (int i = 0; i < Parts<T>::count; ++i) {
        float d = Parts<T>::get(a, i) - Parts<T>::get(b, i);
        sum += d * d;
    }
    return std::sqrt(sum);
}
template <class T>
T snapped(T v) {
    for (int i = 0; i < Parts<T>::count; ++i) {
        Parts<T>::set(v, i, std::round(Parts<T>::get(v, i)));
    }
    return v;
}

template <class T>
struct Span {
    T start{};
    T end{};

    // Reads the ends from the current value and the value the caller asked for.
    void setUp(const T& current, const T& requested, bool relative, bool from) {
        T other = relative ? addScaled(current, requested, 1) : requested;
        start = from ? other : current;
        end = from ? current : other;
    }

    // Share 0 and 1 give the cycle's own start and end exactly; an incremental cycle n runs from
    // start + n * change to start + (n + 1) * change.
    T at(float share, int cycle, LoopType type, bool snapping) const {
        T lo = start;
        T hi = end;
        if (type == LoopType::Incremental && cycle > 0) {
            T change = difference(end, start);
            lo = addScaled(start, change, static_cast<float>(cycle));
            hi = addScaled(start, change, static_cast<float>(cycle + 1));
        }
        if (share == 1) {
            return hi;
        }
        if (share == 0) {
            return lo;
        }
        T value = addScaled(lo, difference(hi, lo), share);
        return snapping ? snapped(value) : value;
    }
};

} // namespace lk::tween_detail
