#include "engine/tween/TransformTweens.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Span.h"
#include "engine/tween/Tweens.h"

#include <cmath>
#include <memory>

namespace lk {

namespace {

using tween_detail::Span;

enum class Vec3Property { Position, LocalPosition, LocalScale, Rotation, LocalRotation };

Vec3 read(const Transform& t, Vec3Property property) {
    switch (property) {
    case Vec3Property::Position:
        return t.position();
    case Vec3Property::LocalPosition:
        return t.localPosition();
    case Vec3Property::LocalScale:
        return t.localScale();
    case Vec3Property::Rotation:
        return t.rotation().toEuler();
    case Vec3Property::LocalRotation:
        return t.localEulerAngles();
    }
    return {};
}

void write(Transform& t, Vec3Property property, Vec3 value) {
    switch (property) {
    case Vec3Property::Position:
        t.setPosition(value);
        return;
    case Vec3Property::LocalPosition:
        t.setLocalPosition(value);
        return;
    case Vec3Property::LocalScale:
        t.setLocalScale(value);
        return;
    case Vec3Property::Rotation:
        t.setRotation(Quat::fromEuler(value));
        return;
    case Vec3Property::LocalRotation:
        t.setLocalEulerAngles(value);
        return;
    }
}

// The angle equal to `to` (modulo 360) that is nearest to `from`.
float nearestAngle(float from, float to) {
    float turn = std::remainder(to - from, 360.0f);
    return from + turn;
}

class TransformTween final : public Tween {
public:
    TransformTween(Transform& target, Vec3Property property, Vec3 end, float duration,
                   RotateMode mode)
        : Tween(duration), property_(property), mode_(mode), requested_(end) {
        setTarget(&target);
    }

protected:
    void begin() override {
        Transform& t = transform();
        span_.start = read(t, property_);
        span_.end = relative() ? span_.start + requested_ : requested_;
        bool rotation =
            property_ == Vec3Property::Rotation || property_ == Vec3Property::LocalRotation;
        if (rotation && mode_ == RotateMode::Shortest && !relative()) {
            span_.end = {nearestAngle(span_.start.x, span_.end.x),
                         nearestAngle(span_.start.y, span_.end.y),
                         nearestAngle(span_.start.z, span_.end.z)};
        }
    }
    void render(float share, int cycle) override {
        write(transform(), property_, span_.at(share, cycle, loopType(), snapping()));
    }

private:
    // Only called while the target is alive (the base class checks before every update).
    Transform& transform() const { return *static_cast<Transform*>(target()); }

    Vec3Property property_;
    RotateMode mode_;
    Vec3 requested_;
    Span<Vec3> span_;
};

// One axis of the world position; the other axes keep whatever they are when each update runs.
class PositionAxisTween final : public Tween {
public:
    PositionAxisTween(Transform& target, int axis, float end, float duration)
        : Tween(duration), axis_(axis), requested_(end) {
        setTarget(&target);
    }

protected:
    void begin() override {
        span_.start = component(transform().position());
        span_.end = relative() ? span_.start + requested_ : requested_;
    }
    void render(float share, int cycle) override {
        Transform& t = transform();
        Vec3 p = t.position();
        float value = span_.at(share, cycle, loopType(), snapping());
        (axis_ == 0 ? p.x : axis_ == 1 ? p.y : p.z) = value;
        t.setPosition(p);
    }

private:
    Transform& transform() const { return *static_cast<Transform*>(target()); }
    float component(Vec3 v) const { return axis_ == 0 ? v.x : axis_ == 1 ? v.y : v.z; }

    int axis_;
    float requested_;
    Span<float> span_;
};

TweenPtr addVec3(Transform& target, Vec3Property property, Vec3 end, float duration,
                 RotateMode mode = RotateMode::Shortest) {
    return Tweens::get().add(
        std::make_shared<TransformTween>(target, property, end, duration, mode));
}

TweenPtr addAxis(Transform& target, int axis, float end, float duration) {
    return Tweens::get().add(std::make_shared<PositionAxisTween>(target, axis, end, duration));
}

} // namespace

TweenPtr tweenPosition(Transform& target, Vec3 end, float duration) {
    return addVec3(target, Vec3Property::Position, end, duration);
}
TweenPtr tweenPositionX(Transform& target, float end, float duration) {
    return addAxis(target, 0, end, duration);
}
TweenPtr tweenPositionY(Transform& target, float end, float duration) {
    return addAxis(target, 1, end, duration);
}
TweenPtr tweenPositionZ(Transform& target, float end, float duration) {
    return addAxis(target, 2, end, duration);
}
TweenPtr tweenLocalPosition(Transform& target, Vec3 end, float duration) {
    return addVec3(target, Vec3Property::LocalPosition, end, duration);
}
TweenPtr tweenLocalScale(Transform& target, Vec3 end, float duration) {
    return addVec3(target, Vec3Property::LocalScale, end, duration);
}
TweenPtr tweenRotation(Transform& target, Vec3 endEuler, float duration, RotateMode mode) {
    return addVec3(target, Vec3Property::Rotation, endEuler, duration, mode);
}
TweenPtr tweenLocalRotation(Transform& target, Vec3 endEuler, float duration, RotateMode mode) {
    return addVec3(target, Vec3Property::LocalRotation, endEuler, duration, mode);
}

} // namespace lk
