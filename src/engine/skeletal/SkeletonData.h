#pragma once
// What a skeleton can play: its animations by name, each with its length in seconds.
//
// Stored as a record asset (.asset, RecordAsset.h) of type "SkeletonData":
//
//   {"format": "lumenkite-asset", "version": 1, "type": "SkeletonData",
//    "fields": {"skeletonName": "hero",
//               "animations": [{"name": "idle", "duration": 1.2}, {"name": "run", ...}]}}
//
// Bones, slots and key frames are the drawing side's business; the animation state only needs
// names and durations to run its tracks.

#include "engine/assets/Asset.h"
#include "engine/reflect/TypeOf.h"

#include <string>
#include <string_view>
#include <vector>

namespace lk {

struct SkeletonAnimationInfo {
    LK_RECORD(SkeletonAnimationInfo)
    std::string name;
    float duration = 0; // seconds

    static void describe(TypeBuilder<SkeletonAnimationInfo>& t) {
        t.field("name", &SkeletonAnimationInfo::name)
            .field("duration", &SkeletonAnimationInfo::duration);
    }
};

class SkeletonData : public Asset {
    LK_CLASS(SkeletonData, Asset)
public:
    SkeletonData() = default;

    std::string skeletonName;
    std::vector<SkeletonAnimationInfo> animations;

    // The animation called `name`, or null. With duplicate names the first one counts.
    const SkeletonAnimationInfo* findAnimation(std::string_view name) const;
    // Adds an animation (for skeletons made in code); returns *this for chaining.
    SkeletonData& addAnimation(std::string name, float duration);

    // A name for log lines: the skeleton name, else the asset path, else "(unnamed)".
    std::string displayName() const;

    // Repairs what a file can get wrong: negative or non-finite durations become 0, unnamed
    // animations are dropped, and repeated names are reported; each with a warning.
    void onAfterLoad() override;

    static void describe(TypeBuilder<SkeletonData>& t) {
        t.field("skeletonName", &SkeletonData::skeletonName)
            .field("animations", &SkeletonData::animations);
    }
};

} // namespace lk
