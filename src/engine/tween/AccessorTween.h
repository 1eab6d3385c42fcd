#pragma once
// The tween of one value reached through an accessor: `access.get()` reads it when the tween
// starts (and, under an axis constraint, at every update), `access.set(v)` writes it. Internal to
// the tween facility: ValueTween.cpp, TransformTweens.cpp and ObjectTweens.cpp make them.
//
// Accessors of an object hold it by handle and read as gone once it is; the tween is linked to
// the same object, so it is killed before an accessor would be used on a missing object.

#include "engine/object/Handle.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/Values.h"

#include <memory>
#include <utility>

namespace lk::tween_detail {

template <class T, class Access>
class AccessorTween final : public Tween {
public:
    AccessorTween(Access access, T end, float duration)
        : Tween(duration), access_(std::move(access)), requested_(end) {}

protected:
    void begin() override {
        span_.setUp(access_.get(liveTarget()), requested_, relative(), from());
    }
    void render(float share, int cycle) override {
        T value = span_.at(share, cycle, loopType(), snapping());
        if (int axes = axisConstraint(); axes != 0) {
            T current = access_.get(liveTarget());
            for (int i = 0; i < Parts<T>::count; ++i) {
                if ((axes & (2 << i)) == 0) {
                    Parts<T>::set(value, i, Parts<T>::get(current, i));
                }
            }
        }
        access_.set(value, liveTarget());
    }
    float travelDistance() const override {
        int axes = axisConstraint();
        if (axes == 0) {
            return distance(span_.start, span_.end);
        }
        float sum = 0;
        for (int i = 0; i < Parts<T>::count; ++i) {
            if ((axes & (2 << i)) != 0) {
                float d = Parts<T>::get(span_.end, i) - Parts<T>::get(span_.start, i);
                sum += d * d;
            }
        }
        return std::sqrt(sum);
    }

private:
    Access access_;
    T requested_;
    Span<T> span_;
};

// An accessor over a member of an engine object: `get(obj)` and `set(obj, value)`. `live` is
// the tween's linked object as just checked; when it is this object the lookup is skipped.
template <class Obj, class T, class Get, class Set>
struct MemberAccess {
    Handle<Obj> object;
    Get getter;
    Set setter;
    Obj* resolve(Object* live) const {
        return live != nullptr && live->id() == object.id() ? static_cast<Obj*>(live)
                                                            : object.get();
    }
    T get(Object* live) const {
        Obj* o = resolve(live);
        return o ? getter(*o) : T{};
    }
    void set(const T& v, Object* live) const {
        if (Obj* o = resolve(live)) {
            setter(*o, v);
        }
    }
};

// Starts the tween of a member of `target`, linked to it.
template <class T, class Obj, class Get, class Set>
TweenPtr tweenMember(Obj& target, T end, float duration, Get get, Set set) {
    using Access = MemberAccess<Obj, T, Get, Set>;
    auto tween = std::make_shared<AccessorTween<T, Access>>(
        Access{Handle<Obj>(&target), std::move(get), std::move(set)}, end, duration);
    tween->setTarget(&target);
    return Tweens::get().add(std::move(tween));
}

} // namespace lk::tween_detail
