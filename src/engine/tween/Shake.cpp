/*
 * Moves one local property of a transform along a random zigzag around its start value. The public
 * functions only choose the property and pass their arguments to shake, which builds the tween and
 * adds it to Tweens. When the tween begins it reads the start value and draws the whole list of
 * offsets. Rendering draws nothing more: it finds the place for the given share on that fixed
 * path, so the same share gives the same value again.
 */
#include "engine/tween/Shake.h"

#include "engine/math/Quat.h"
#include "engine/scene/Transform.h"
#include "engine/tween/LocalProperty.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/Values.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace lk {

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180;

// A vector too short to divide by becomes the x axis, so callers get a unit vector even from a
// draw near zero.
Vec3 normalized(Vec3 v) {
    float length = v.length();
    return length > 1e-6f ? v / length : Vec3{1, 0, 0};
}

class ShakeTween final : public Tween {
public:
    ShakeTween(Transform& target, tween_detail::LocalProperty property, float duration,
               Vec3 strength, int vibrato, float randomness, bool fadeOut)
        : Tween(duration), transform_(&target), property_(property), strength_(strength),
          vibrato_(std::max(0, vibrato)), randomness_(randomness), fadeOut_(fadeOut) {
        setTarget(&target);
        setEase(Ease::Linear);
    }

protected:
    void begin() override {
        Transform* t = transform_.get();
        if (t == nullptr) {
            return; // not reached: the base class checks the target before every update
        }
        start_ = tween_detail::readLocal(*t, property_);
        makeOffsets(Tweens::get());
    }

    void render(float share, int) override {
        Transform* t = transform_.get();
        if (t == nullptr) {
            return; // not reached: the base class checks the target before every update
        }
        // An eased share can leave 0..1; it lands on the start value too. The value is written as
        // it was read, without snapping.
        if (share >= 1 || share <= 0) {
            tween_detail::writeLocal(*t, property_, start_); // the path starts and ends there
            return;
        }
        // The path: 0, offsets..., 0, in equal legs.
        auto legs = static_cast<float>(offsets_.size() + 1);
        // With 4 offsets there are 5 legs: share 0.5 gives along 2.5, so leg 2 is half done and
        // the place is midway between offsets_[1] and offsets_[2].
        float along = share * legs;
        auto leg = static_cast<std::size_t>(along);
        float within = along - static_cast<float>(leg);
        Vec3 from = leg == 0 ? Vec3{} : offsets_[leg - 1];
        Vec3 to = leg < offsets_.size() ? offsets_[leg] : Vec3{};
        Vec3 position = start_ + from + (to - from) * within;
        tween_detail::writeLocal(*t, property_,
                                 snapping() ? tween_detail::snapped(position) : position);
    }

private:
    void makeOffsets(Tweens& random) {
        // Vibrato 10 over 0.5 s gives 5 offsets; vibrato 0 still gives 1.
        auto count = static_cast<std::size_t>(
            std::max(1.0f, std::round(static_cast<float>(vibrato_) * duration())));
        offsets_.clear();
        offsets_.reserve(count);
        // An exact zero in z selects the planar branch, which draws one number for the first
        // direction instead of three. The number and order of draws decide what a seeded run
        // produces, here and for later users of the same generator.
        bool planar = strength_.z == 0;
        Vec3 direction = planar ? planarDirection(random.random() * 360)
                                : normalized(Vec3{random.random() * 2 - 1, random.random() * 2 - 1,
                                                  random.random() * 2 - 1});
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) {
                // Spread evenly to both sides: randomness 90 turns by -90 to 90 degrees, and 0
                // makes the shake go straight back and forth.
                float turn = (random.random() * 2 - 1) * randomness_;
                // The chain runs on unit directions, before strength and fading are applied, so
                // uneven strengths do not bend the angles between them.
                direction = planar ? turnedPlanar(-direction, turn)
                                   : turnedSpatial(-direction, turn, random);
            }
            // Four offsets get the factors 1, 0.75, 0.5 and 0.25.
            float amplitude =
                fadeOut_ ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
            offsets_.push_back(scale(direction, strength_) * amplitude);
        }
    }

    static Vec3 planarDirection(float degrees) {
        return {std::cos(degrees * kDegrees), std::sin(degrees * kDegrees), 0};
    }
    // A plain rotation in the xy plane, which keeps the length: (1, 0) turned by 90 degrees
    // becomes (0, 1).
    static Vec3 turnedPlanar(Vec3 d, float degrees) {
        float c = std::cos(degrees * kDegrees);
        float s = std::sin(degrees * kDegrees);
        return {d.x * c - d.y * s, d.x * s + d.y * c, 0};
    }
    // Turns the unit vector `d` by `degrees` about a random axis at right angles to it.
    static Vec3 turnedSpatial(Vec3 d, float degrees, Tweens& random) {
        // The braces fix the order of the three draws from left to right; function arguments would
        // not.
        Vec3 other{random.random() * 2 - 1, random.random() * 2 - 1, random.random() * 2 - 1};
        Vec3 axis = normalized(cross(d, other));
        // Normalized again so that rounding errors do not build up from one offset to the next.
        return normalized(Quat::angleAxis(degrees, axis).rotate(d));
    }

    Handle<Transform> transform_;
    tween_detail::LocalProperty property_;
    Vec3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    Vec3 start_;
    // Without the zero offsets at both ends of the path, which render supplies itself.
    std::vector<Vec3> offsets_;
};

TweenPtr shake(Transform& target, tween_detail::LocalProperty property, float duration,
               Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    auto shake = std::make_shared<ShakeTween>(target, property, duration, strength, vibrato,
                                              randomness, fadeOut);
    shake->setSnapping(snapping);
    return Tweens::get().add(std::move(shake));
}

} // namespace

TweenPtr shakePosition(Transform& target, float duration, Vec3 strength, int vibrato,
                       float randomness, bool snapping, bool fadeOut) {
    return shake(target, tween_detail::LocalProperty::Position, duration, strength, vibrato,
                 randomness, snapping, fadeOut);
}

TweenPtr shakeRotation(Transform& target, float duration, Vec3 strength, int vibrato,
                       float randomness, bool fadeOut) {
    return shake(target, tween_detail::LocalProperty::Euler, duration, strength, vibrato,
                 randomness, false, fadeOut);
}

TweenPtr shakeScale(Transform& target, float duration, Vec3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return shake(target, tween_detail::LocalProperty::Scale, duration, strength, vibrato,
                 randomness, false, fadeOut);
}

// A single strength fills z as well, so unless it is 0 this shake leaves the xy plane.
TweenPtr shakePosition(Transform& target, float duration, float strength, int vibrato,
                       float randomness, bool snapping, bool fadeOut) {
    return shakePosition(target, duration, Vec3{strength, strength, strength}, vibrato, randomness,
                         snapping, fadeOut);
}

} // namespace lk
