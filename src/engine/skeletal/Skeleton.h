#pragma once
// One posed skeleton made from shared SkeletonData: each bone's local transform (the setup pose
// changed by animations), the world transforms worked out from them, and each slot's colour,
// picture and place in the draw order. "World" here is the skeleton's own space; the component
// that shows it places that space in the scene.

#include "engine/math/Vector.h"
#include "engine/skeletal/SkeletonData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

struct BonePose {
    Vec2 position;
    float rotation = 0; // degrees
    Vec2 scale{1, 1};
};

// A 2D affine transform: x' = a x + b y + tx, y' = c x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    static Affine2 of(Vec2 position, float degrees, Vec2 scale);
};

struct SlotPose {
    Color color{1, 1, 1, 1};
    std::string attachment; // empty: none
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPointer() const { return data_; }

    // Bones and slots back to the setup pose (the skin and tint stay).
    void setToSetupPose();
    // Works out every bone's world transform from the local ones.
    void updateWorldTransform();

    // Switches the picture set; false (and nothing changes) for an unknown name. The empty name
    // is the default skin.
    bool setSkin(std::string_view name);
    const std::string& skin() const { return skin_; }

    std::vector<BonePose>& bones() { return bones_; }
    const std::vector<BonePose>& bones() const { return bones_; }
    const std::vector<Affine2>& worldBones() const { return world_; }
    std::vector<SlotPose>& slots() { return slots_; }
    const std::vector<SlotPose>& slots() const { return slots_; }
    // Slot indices, first drawn first.
    std::vector<int>& drawOrder() { return drawOrder_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }

    // The bone slot `slot` hangs on.
    int slotBone(int slot) const { return slotBones_[static_cast<std::size_t>(slot)]; }
    // The attachment slot `slot` shows now, or null.
    const AttachmentData* attachment(int slot) const;

    // Multiplies every slot's colour.
    Color color{1, 1, 1, 1};

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<int> parents_;
    std::vector<int> slotBones_;
    std::vector<BonePose> bones_;
    std::vector<Affine2> world_;
    std::vector<SlotPose> slots_;
    std::vector<int> drawOrder_;
    std::string skin_;
    const SkinData* skinData_ = nullptr;
};

// Poses `skeleton` with `animation` at `time` seconds, mixed in by `alpha` (1: the animation's
// values replace the current ones; 0.3: 30 % of the way from the current values towards them).
// Attachments and draw order switch when alpha is at least 0.5.
void applyAnimation(const SkeletonAnimationInfo& animation, float time, float alpha,
                    Skeleton& skeleton);
// The value of a curve segment: `u` (0..1 of the time between two keys) eased by `curve`.
float easeKey(const std::string& curve, Vec4 bezier, float u);

} // namespace lk
