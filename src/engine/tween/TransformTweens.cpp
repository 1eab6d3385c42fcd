/*
 * Makes the tweens that move, scale, turn and punch a transform. Position and scale go through
 * tweenMember with a getter and setter pair, and the single-axis versions add an axis constraint.
 * Rotations and punches have classes of their own, which read the start value when they begin and
 * write a value computed from the share at each render. Both hold the target by handle and do
 * nothing in render when it is gone.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/scene/Transform.h"
#include "engine/tween/AccessorTween.h"
#include "engine/tween/LocalProperty.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace lk {

namespace {

using tween_detail::Span;
using tween_detail::tweenMember;

// The angle equal to `to` (modulo 360) that is nearest to `from`.
float nearestAngle(float from, float to) {
    // The remainder lies in -180..180. From 350 to 10 the difference is -340, which becomes 20, so
    // the result is 370. It may leave 0..360 on purpose: plain interpolation then takes the short
    // way.
    float turn = std::remainder(to - from, 360.0f);
    return from + turn;
}

// Euler angles, with the short way round unless told otherwise.
class RotationTween final : public Tween {
public:
    RotationTween(Transform& target, bool world, Vec3 end, float duration, RotateMode mode)
        : Tween(duration), transform_(&target), world_(world), mode_(mode), requested_(end) {
        setTarget(&target);
    }

protected:
    void begin() override {
        Transform* t = transform_.get();
        Vec3 current = t == nullptr ? Vec3{}
                       : world_     ? t->rotation().toEuler()
                                    : t->localEulerAngles();
        span_.setUp(current, requested_, relative(), from());
        // Runs after setUp because it needs the final start and end. Relative turns are left
        // alone: shortening would fold a turn of 360 degrees into none at all.
        if (mode_ == RotateMode::Shortest && !relative()) {
            span_.end = {nearestAngle(span_.start.x, span_.end.x),
                         nearestAngle(span_.start.y, span_.end.y),
                         nearestAngle(span_.start.z, span_.end.z)};
        }
    }
    void render(float share, int cycle) override {
        Transform* t = transform_.get();
        if (t == nullptr) {
            return;
        }
        Vec3 v = span_.at(share, cycle, loopType(), snapping());
        // The world rotation is set through a quaternion made from the angles, while the local one
        // takes the angles directly.
        if (world_) {
            t->setRotation(Quat::fromEuler(v));
        } else {
            t->setLocalEulerAngles(v);
        }
    }
    // In degrees, and after any shortening, since begin has already replaced the end.
    float travelDistance() const override { return tween_detail::distance(span_.start, span_.end); }

private:
    Handle<Transform> transform_;
    bool world_;
    RotateMode mode_;
    Vec3 requested_;
    Span<Vec3> span_;
};

using tween_detail::LocalProperty;
using tween_detail::readLocal;
using tween_detail::writeLocal;

// Swings a local property out along punch_ and back in half waves that die away linearly. The
// value at a share depends only on that share and the start value read in begin.
class PunchTween final : public Tween {
public:
    PunchTween(Transform& target, LocalProperty property, Vec3 punch, float duration, int vibrato,
               float elasticity)
        : Tween(duration), transform_(&target), property_(property), punch_(punch),
          vibrato_(std::max(1, vibrato)), elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {
        setTarget(&target);
        // The wave and its fading already shape the motion, so time goes in unchanged by default.
        setEase(Ease::Linear);
    }

protected:
    void begin() override {
        if (Transform* t = transform_.get()) {
            start_ = readLocal(*t, property_);
        }
    }
    void render(float share, int) override {
        Transform* t = transform_.get();
        if (t == nullptr) {
            return;
        }
        // Both ends write the start value itself, because the sine of a multiple of pi is not
        // exactly 0 in floats.
        if (share <= 0 || share >= 1) {
            writeLocal(*t, property_, start_);
            return;
        }
        // vibrato_ counts half waves over the whole duration, not per second as in a shake. With 2
        // of them, share 0.25 gives wave 1 and an offset of 0.75 * punch_; share 0.75 gives wave
        // -1, which with elasticity 0.5 makes -0.125 * punch_.
        float wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(vibrato_) * share);
        // Negative half waves lie on the far side of the start; elasticity 0 removes them, so the
        // value only goes out and returns.
        if (wave < 0) {
            wave *= elasticity_;
        }
        Vec3 v = start_ + punch_ * ((1 - share) * wave);
        writeLocal(*t, property_, snapping() ? tween_detail::snapped(v) : v);
    }

private:
    Handle<Transform> transform_;
    LocalProperty property_;
    Vec3 punch_;
    int vibrato_;
    float elasticity_;
    Vec3 start_;
};

// The getter and setter receive the transform as an argument, so the lambdas capture nothing and
// keep no reference to the target.
template <class Get, class Set>
TweenPtr member(Transform& t, Vec3 end, float d, Get get, Set set) {
    return tweenMember<Vec3>(t, end, d, get, set);
}

TweenPtr positionAxis(Transform& target, int axis, float end, float duration) {
    // The end value fills all three parts, so whichever axis the constraint picks finds it there.
    Vec3 v{end, end, end};
    TweenPtr tween = member(
        target, v, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, Vec3 p) { t.setPosition(p); });
    // Gives 2, 4 and 8 for axis 0, 1 and 2.
    tween->setAxisConstraint(2 << axis);
    return tween;
}

TweenPtr punch(Transform& t, LocalProperty p, Vec3 amount, float d, int vibrato, float elastic) {
    return Tweens::get().add(std::make_shared<PunchTween>(t, p, amount, d, vibrato, elastic));
}

} // namespace

TweenPtr tweenPosition(Transform& target, Vec3 end, float duration) {
    return member(
        target, end, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, Vec3 p) { t.setPosition(p); });
}
TweenPtr tweenPositionX(Transform& target, float end, float duration) {
    return positionAxis(target, 0, end, duration);
}
TweenPtr tweenPositionY(Transform& target, float end, float duration) {
    return positionAxis(target, 1, end, duration);
}
TweenPtr tweenPositionZ(Transform& target, float end, float duration) {
    return positionAxis(target, 2, end, duration);
}
TweenPtr tweenLocalPosition(Transform& target, Vec3 end, float duration) {
    return member(
        target, end, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vec3 p) { t.setLocalPosition(p); });
}
TweenPtr tweenLocalScale(Transform& target, Vec3 end, float duration) {
    return member(
        target, end, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vec3 s) { t.setLocalScale(s); });
}
// This and the local version differ only in the world flag, which decides both where the start
// angles are read and where the result is written.
TweenPtr tweenRotation(Transform& target, Vec3 endEuler, float duration, RotateMode mode) {
    return Tweens::get().add(
        std::make_shared<RotationTween>(target, true, endEuler, duration, mode));
}
TweenPtr tweenLocalRotation(Transform& target, Vec3 endEuler, float duration, RotateMode mode) {
    return Tweens::get().add(
        std::make_shared<RotationTween>(target, false, endEuler, duration, mode));
}

TweenPtr punchPosition(Transform& target, Vec3 amount, float duration, int vibrato,
                       float elasticity) {
    return punch(target, LocalProperty::Position, amount, duration, vibrato, elasticity);
}
TweenPtr punchScale(Transform& target, Vec3 amount, float duration, int vibrato, float elasticity) {
    return punch(target, LocalProperty::Scale, amount, duration, vibrato, elasticity);
}
// The amount is added to the local Euler angles as it is, with no short way round: a part of 360
// swings through the full turn's worth of angle.
TweenPtr punchRotation(Transform& target, Vec3 amount, float duration, int vibrato,
                       float elasticity) {
    return punch(target, LocalProperty::Euler, amount, duration, vibrato, elasticity);
}

} // namespace lk
