/*
 * Holds the pose of one skeleton and changes it from keyed timelines. A frame runs in a fixed
 * order: setToSetupPose resets the local values, applyAnimation samples each timeline and mixes
 * the result in place, and updateWorldTransform then multiplies the local transforms down from
 * parent to child. Bone and slot arrays share their indices with the lists in SkeletonData, so
 * those lists must keep their length and order while a Skeleton uses them.
 */
#include "engine/skeletal/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lk {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180;

// The key index `i` such that keys[i].time <= time < keys[i + 1].time; -1 before the first.
template <class Key>
int keyBefore(const std::vector<Key>& keys, float time) {
    // The binary search needs keys sorted by time. For keys at 0, 1 and 2 and a time of 1 it stops
    // at the third key, so the result is 1; among keys of equal time the last one wins.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Key& k) { return t < k.time; });
    return static_cast<int>(after - keys.begin()) - 1;
}

// The keyed value at `time`: held before the first key and after the last one.
template <class Key, class Mix>
auto sample(const std::vector<Key>& keys, float time, Mix mix) {
    // Keys must not be empty, since front() is read without a check; applyAnimation tests this
    // before each call. Between keys at 1 and 3, a time of 1.5 gives u = 0.25.
    int i = keyBefore(keys, time);
    if (i < 0) {
        return keys.front().value;
    }
    if (static_cast<std::size_t>(i) + 1 >= keys.size()) {
        return keys.back().value;
    }
    const Key& a = keys[static_cast<std::size_t>(i)];
    const Key& b = keys[static_cast<std::size_t>(i) + 1];
    float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1;
    return mix(a.value, b.value, easeKey(a.curve, a.bezier, u));
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// The cubic Bezier coordinate at parameter s, from 0 to 1 through p1 and p2.
float bezierAt(float p1, float p2, float s) {
    float r = 1 - s;
    return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
}

} // namespace

// A stepped curve holds the first key's value until the next key takes over. A curve name that is
// neither "stepped" nor "bezier" counts as linear.
float easeKey(const std::string& curve, Vec4 bezier, float u) {
    if (curve == "stepped") {
        return u >= 1 ? 1.0f : 0.0f;
    }
    if (curve != "bezier") {
        return u;
    }
    // Solve x(s) = u by bisection (x is monotonic for control points in 0..1), then take y(s).
    float x1 = std::clamp(bezier.x, 0.0f, 1.0f);
    float x2 = std::clamp(bezier.z, 0.0f, 1.0f);
    float lo = 0;
    float hi = 1;
    // Each pass halves the interval, so 24 passes leave a width of 2^-24, about as fine as a float
    // near 1 can show.
    for (int i = 0; i < 24; ++i) {
        float mid = (lo + hi) / 2;
        (bezierAt(x1, x2, mid) < u ? lo : hi) = mid;
    }
    // The y values are not clamped as x is, so the eased result may go below 0 or above 1 and
    // overshoot a key.
    return bezierAt(bezier.y, bezier.w, (lo + hi) / 2);
}

// Scales first, then rotates, then moves. With position (5, 0), 90 degrees and scale (2, 1), the
// point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Affine2 Affine2::of(Vec2 position, float degrees, Vec2 scale) {
    float c = std::cos(degrees * kDegToRad);
    float s = std::sin(degrees * kDegToRad);
    return {c * scale.x, -s * scale.y, s * scale.x, c * scale.y, position.x, position.y};
}

// The data must not be null. Names are resolved to indices once here, and world_ gets its size
// before updateWorldTransform writes into it. An unknown parent makes a root, and a slot with an
// unknown bone hangs on bone 0.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    const SkeletonData& d = *data_;
    parents_.reserve(d.bones.size());
    for (const BoneData& b : d.bones) {
        parents_.push_back(b.parent.empty() ? -1 : d.boneIndex(b.parent));
    }
    for (const SlotData& s : d.slots) {
        slotBones_.push_back(std::max(0, d.boneIndex(s.bone)));
    }
    world_.resize(d.bones.size());
    setSkin("");
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    const SkeletonData& d = *data_;
    bones_.resize(d.bones.size());
    for (std::size_t i = 0; i < d.bones.size(); ++i) {
        bones_[i] = {d.bones[i].position, d.bones[i].rotation, d.bones[i].scale};
    }
    slots_.resize(d.slots.size());
    drawOrder_.resize(d.slots.size());
    for (std::size_t i = 0; i < d.slots.size(); ++i) {
        slots_[i] = {d.slots[i].color, d.slots[i].attachment};
        drawOrder_[i] = static_cast<int>(i);
    }
}

void Skeleton::updateWorldTransform() {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const BonePose& p = bones_[i];
        Affine2 local = Affine2::of(p.position, p.rotation, p.scale);
        int parent = parents_[i];
        // Parents come first (the loader makes sure), so theirs is ready.
        world_[i] = parent >= 0 && parent < static_cast<int>(i)
                        ? world_[static_cast<std::size_t>(parent)] * local
                        : local;
    }
}

// Both the empty name and "default" leave skinData_ null, which sends findAttachment straight to
// the default skin. Otherwise skinData_ points into the shared data's skin list.
bool Skeleton::setSkin(std::string_view name) {
    if (name.empty() || name == "default") {
        skin_ = std::string(name);
        skinData_ = nullptr;
        return true;
    }
    const SkinData* skin = data_->findSkin(name);
    if (skin == nullptr) {
        return false;
    }
    skin_ = std::string(name);
    skinData_ = skin;
    return true;
}

const AttachmentData* Skeleton::attachment(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots_.size()) {
        return nullptr;
    }
    const std::string& name = slots_[static_cast<std::size_t>(slot)].attachment;
    if (name.empty()) {
        return nullptr;
    }
    return data_->findAttachment(skinData_, data_->slots[static_cast<std::size_t>(slot)].name,
                                 name);
}

void applyAnimation(const SkeletonAnimationInfo& animation, float time, float alpha,
                    Skeleton& skeleton) {
    const SkeletonData& data = skeleton.data();
    std::vector<BonePose>& bones = skeleton.bones();
    for (const BoneTimeline& timeline : animation.bones) {
        // -2 means the name has not been looked up yet. The result is stored in the timeline,
        // which skeletons of the same data share; an unknown name stays at -1 and is skipped from
        // then on.
        if (timeline.boneIndex == -2) {
            timeline.boneIndex = data.boneIndex(timeline.bone);
        }
        int index = timeline.boneIndex;
        if (index < 0) {
            continue;
        }
        BonePose& pose = bones[static_cast<std::size_t>(index)];
        const BoneData& setup = data.bones[static_cast<std::size_t>(index)];
        if (!timeline.rotate.empty()) {
            // Rotation keys are offsets from the setup rotation. From 350 to 10 the remainder is
            // 20, so half way gives 360, not 180; a full turn therefore needs keys in between.
            float keyed =
                setup.rotation + sample(timeline.rotate, time, [](float a, float b, float t) {
                    // The short way round between neighbouring keys.
                    return a + std::remainder(b - a, 360.0f) * t;
                });
            pose.rotation += std::remainder(keyed - pose.rotation, 360.0f) * alpha;
        }
        if (!timeline.translate.empty()) {
            Vec2 keyed =
                setup.position + sample(timeline.translate, time,
                                        [](Vec2 a, Vec2 b, float t) { return lerp(a, b, t); });
            pose.position = lerp(pose.position, keyed, alpha);
        }
        if (!timeline.scale.empty()) {
            Vec2 factor =
                sample(timeline.scale, time, [](Vec2 a, Vec2 b, float t) { return lerp(a, b, t); });
            // Scale keys are factors, unlike the offsets above: a setup scale of 2 keyed at 1.5
            // gives 3.
            Vec2 keyed{setup.scale.x * factor.x, setup.scale.y * factor.y};
            pose.scale = lerp(pose.scale, keyed, alpha);
        }
    }
    std::vector<SlotPose>& slots = skeleton.slots();
    for (const SlotTimeline& timeline : animation.slots) {
        if (timeline.slotIndex == -2) {
            timeline.slotIndex = data.slotIndex(timeline.slot);
        }
        int index = timeline.slotIndex;
        if (index < 0) {
            continue;
        }
        SlotPose& pose = slots[static_cast<std::size_t>(index)];
        if (!timeline.color.empty()) {
            Color keyed = sample(timeline.color, time,
                                 [](Color a, Color b, float t) { return lerp(a, b, t); });
            pose.color = lerp(pose.color, keyed, alpha);
        }
        // Names cannot be blended, so they switch half way through a fade. Before the first key
        // the current attachment stays, whereas sample would already use the first key's value.
        if (!timeline.attachment.empty() && alpha >= 0.5f) {
            int k = keyBefore(timeline.attachment, time);
            if (k >= 0) {
                pose.attachment = timeline.attachment[static_cast<std::size_t>(k)].name;
            }
        }
    }
    if (!animation.drawOrder.empty() && alpha >= 0.5f) {
        int k = keyBefore(animation.drawOrder, time);
        if (k >= 0) {
            std::vector<int>& order = skeleton.drawOrder();
            // Rebuilds the order so that each slot appears exactly once: the named slots first,
            // without unknown or repeated names, then the rest by index. With four slots and a key
            // naming slots 2 and 0, the result is 2, 0, 1, 3.
            order.clear();
            std::vector<bool> placed(data.slots.size(), false);
            for (const std::string& name : animation.drawOrder[static_cast<std::size_t>(k)].order) {
                int slot = data.slotIndex(name);
                if (slot >= 0 && !placed[static_cast<std::size_t>(slot)]) {
                    placed[static_cast<std::size_t>(slot)] = true;
                    order.push_back(slot);
                }
            }
            for (std::size_t i = 0; i < placed.size(); ++i) {
                if (!placed[i]) {
                    order.push_back(static_cast<int>(i));
                }
            }
        }
    }
}

} // namespace lk
