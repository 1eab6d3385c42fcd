#pragma once
// A skeleton's data: its bones, the slots pictures hang in, the sets of pictures (skins) and the
// animations that move them. Shared by every skeleton made from it; Skeleton.h is one posed
// instance, AnimationState.h plays animations on it.
//
// Stored as a record asset (.asset, RecordAsset.h) of type "SkeletonData"; the fields are the
// format, documented in docs/skeletal-animation.md:
//
//   {"format": "lumenkite-asset", "version": 1, "type": "SkeletonData",
//    "fields": {"skeletonName": "walker", "atlas": "Assets/Art/walker.spriteatlas",
//               "bones": [{"name": "root"}, {"name": "arm", "parent": "root",
//                          "position": [0, 40], "rotation": 90}],
//               "slots": [{"name": "arm", "bone": "arm", "attachment": "arm"}],
//               "skins": [{"name": "default",
//                          "attachments": [{"slot": "arm", "name": "arm", "sprite": "arm"}]}],
//               "animations": [{"name": "wave", "duration": 1,
//                               "bones": [{"bone": "arm", "rotate": [{"time": 0, "value": 0},
//                                                                    {"time": 0.5, "value":
//                                                                    30}]}]}]}}
//
// Angles are degrees counter-clockwise, y points up, one unit is one pixel of the pictures.

#include "engine/assets/Asset.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeOf.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

struct BoneData {
    LK_RECORD(BoneData)
    std::string name;
    std::string parent; // empty for a root; a parent comes before its children
    Vec2 position;      // in the parent's space
    float rotation = 0; // degrees
    Vec2 scale{1, 1};

    static void describe(TypeBuilder<BoneData>& t) {
        t.field("name", &BoneData::name)
            .field("parent", &BoneData::parent)
            .field("position", &BoneData::position)
            .field("rotation", &BoneData::rotation)
            .field("scale", &BoneData::scale);
    }
};

// A place a picture hangs in, on a bone; the list order of slots is the setup draw order
// (first drawn first, so later slots are on top).
struct SlotData {
    LK_RECORD(SlotData)
    std::string name;
    std::string bone;
    std::string attachment; // the picture shown in the setup pose; empty for none
    Color color{1, 1, 1, 1};

    static void describe(TypeBuilder<SlotData>& t) {
        t.field("name", &SlotData::name)
            .field("bone", &SlotData::bone)
            .field("attachment", &SlotData::attachment)
            .field("color", &SlotData::color);
    }
};

// A picture of the atlas that a slot can show, placed in the slot's bone space.
struct AttachmentData {
    LK_RECORD(AttachmentData)
    std::string slot;
    std::string name;   // the name slots and keys use
    std::string sprite; // the atlas sprite; empty: the same as name
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    Vec2 size; // 0: the sprite's own size in pixels

    static void describe(TypeBuilder<AttachmentData>& t) {
        t.field("slot", &AttachmentData::slot)
            .field("name", &AttachmentData::name)
            .field("sprite", &AttachmentData::sprite)
            .field("position", &AttachmentData::position)
            .field("rotation", &AttachmentData::rotation)
            .field("scale", &AttachmentData::scale)
            .field("size", &AttachmentData::size);
    }
};

// A set of pictures swapped as a whole. A slot's attachment is looked up in the current skin,
// then in the skin called "default".
struct SkinData {
    LK_RECORD(SkinData)
    std::string name;
    std::vector<AttachmentData> attachments;

    static void describe(TypeBuilder<SkinData>& t) {
        t.field("name", &SkinData::name).field("attachments", &SkinData::attachments);
    }
};

// Keys of a timeline. `curve` says how a key eases into the next one: "linear" (also when
// empty), "stepped" (holds until the next key) or "bezier", with `bezier` = (x1, y1, x2, y2) the
// two control points of a cubic from (0, 0) to (1, 1), x the share of the time between the keys
// and y the share of the change.
struct FloatKey {
    LK_RECORD(FloatKey)
    float time = 0;
    float value = 0;
    std::string curve;
    Vec4 bezier{0.25f, 0.1f, 0.25f, 1};

    static void describe(TypeBuilder<FloatKey>& t) {
        t.field("time", &FloatKey::time)
            .field("value", &FloatKey::value)
            .field("curve", &FloatKey::curve)
            .field("bezier", &FloatKey::bezier);
    }
};

struct Vec2Key {
    LK_RECORD(Vec2Key)
    float time = 0;
    Vec2 value;
    std::string curve;
    Vec4 bezier{0.25f, 0.1f, 0.25f, 1};

    static void describe(TypeBuilder<Vec2Key>& t) {
        t.field("time", &Vec2Key::time)
            .field("value", &Vec2Key::value)
            .field("curve", &Vec2Key::curve)
            .field("bezier", &Vec2Key::bezier);
    }
};

struct ColorKey {
    LK_RECORD(ColorKey)
    float time = 0;
    Color value{1, 1, 1, 1};
    std::string curve;
    Vec4 bezier{0.25f, 0.1f, 0.25f, 1};

    static void describe(TypeBuilder<ColorKey>& t) {
        t.field("time", &ColorKey::time)
            .field("value", &ColorKey::value)
            .field("curve", &ColorKey::curve)
            .field("bezier", &ColorKey::bezier);
    }
};

// Switches the slot's picture (empty: none); always stepped.
struct AttachmentKey {
    LK_RECORD(AttachmentKey)
    float time = 0;
    std::string name;

    static void describe(TypeBuilder<AttachmentKey>& t) {
        t.field("time", &AttachmentKey::time).field("name", &AttachmentKey::name);
    }
};

// A new draw order: the slots named, in this order, then the others in setup order; stepped.
struct DrawOrderKey {
    LK_RECORD(DrawOrderKey)
    float time = 0;
    std::vector<std::string> order;

    static void describe(TypeBuilder<DrawOrderKey>& t) {
        t.field("time", &DrawOrderKey::time).field("order", &DrawOrderKey::order);
    }
};

// A named moment on the timeline, handed to listeners when the animation passes it.
struct EventKey {
    LK_RECORD(EventKey)
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;

    static void describe(TypeBuilder<EventKey>& t) {
        t.field("time", &EventKey::time)
            .field("name", &EventKey::name)
            .field("intValue", &EventKey::intValue)
            .field("floatValue", &EventKey::floatValue)
            .field("stringValue", &EventKey::stringValue);
    }
};

// Rotation keys add to the setup rotation, translation keys to the setup position; scale keys
// multiply the setup scale.
struct BoneTimeline {
    LK_RECORD(BoneTimeline)
    std::string bone;
    std::vector<FloatKey> rotate;
    std::vector<Vec2Key> translate;
    std::vector<Vec2Key> scale;
    mutable int boneIndex = -2; // looked up on first use; -2: not yet

    static void describe(TypeBuilder<BoneTimeline>& t) {
        t.field("bone", &BoneTimeline::bone)
            .field("rotate", &BoneTimeline::rotate)
            .field("translate", &BoneTimeline::translate)
            .field("scale", &BoneTimeline::scale);
    }
};

// Colour keys replace the slot colour; attachment keys switch its picture.
struct SlotTimeline {
    LK_RECORD(SlotTimeline)
    std::string slot;
    std::vector<ColorKey> color;
    std::vector<AttachmentKey> attachment;
    mutable int slotIndex = -2; // looked up on first use; -2: not yet

    static void describe(TypeBuilder<SlotTimeline>& t) {
        t.field("slot", &SlotTimeline::slot)
            .field("color", &SlotTimeline::color)
            .field("attachment", &SlotTimeline::attachment);
    }
};

struct SkeletonAnimationInfo {
    LK_RECORD(SkeletonAnimationInfo)
    std::string name;
    float duration = 0; // seconds; 0 in a file: the time of the last key
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<DrawOrderKey> drawOrder;
    std::vector<EventKey> events; // sorted by time when loaded

    static void describe(TypeBuilder<SkeletonAnimationInfo>& t) {
        t.field("name", &SkeletonAnimationInfo::name)
            .field("duration", &SkeletonAnimationInfo::duration)
            .field("bones", &SkeletonAnimationInfo::bones)
            .field("slots", &SkeletonAnimationInfo::slots)
            .field("drawOrder", &SkeletonAnimationInfo::drawOrder)
            .field("events", &SkeletonAnimationInfo::events);
    }
};

class SkeletonData : public Asset {
    LK_CLASS(SkeletonData, Asset)
public:
    SkeletonData() = default;

    std::string skeletonName;
    std::shared_ptr<SpriteAtlas> atlas;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<SkinData> skins;
    std::vector<SkeletonAnimationInfo> animations;

    // The animation called `name`, or null. With duplicate names the first one counts.
    const SkeletonAnimationInfo* findAnimation(std::string_view name) const;
    // Adds an animation without keys (for skeletons made in code); returns *this for chaining.
    SkeletonData& addAnimation(std::string name, float duration);

    // Indices by name; -1 when there is none.
    int boneIndex(std::string_view name) const;
    int slotIndex(std::string_view name) const;
    const SkinData* findSkin(std::string_view name) const;
    // The attachment `name` of slot `slot` in `skin`, else in the default skin; null if neither.
    const AttachmentData* findAttachment(const SkinData* skin, std::string_view slot,
                                         std::string_view name) const;

    // A name for log lines: the skeleton name, else the asset path, else "(unnamed)".
    std::string displayName() const;

    // Repairs what a file can get wrong, each with a warning: a bone whose parent is unknown or
    // comes later becomes a root, a slot on an unknown bone hangs on the first bone (a skeleton
    // without bones loses its slots), non-finite numbers become 0, keys are sorted by time,
    // negative durations become 0, a zero duration becomes the last key's time, unnamed
    // animations are dropped and repeated names are reported.
    void onAfterLoad() override;

    static void describe(TypeBuilder<SkeletonData>& t) {
        t.field("skeletonName", &SkeletonData::skeletonName)
            .field("atlas", &SkeletonData::atlas)
            .field("bones", &SkeletonData::bones)
            .field("slots", &SkeletonData::slots)
            .field("skins", &SkeletonData::skins)
            .field("animations", &SkeletonData::animations);
    }
};

} // namespace lk
