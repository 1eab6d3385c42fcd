// The demo's figures as scripts/make-demo-art writes them: each skeleton file must load without
// repairs, every picture a slot or a key can show must be a sprite of its atlas (the drawing
// would leave it out with an error otherwise), and the animations the game plays must exist.

#include "engine/assets/ResourceStore.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/log/Log.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/skeletal/SkeletonData.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace lk::test {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(LK_SOURCE_DIR) / "content/demo";

struct Figure {
    const char* name;
    std::vector<std::string> animations;
};

TEST(DemoFigures, EachLoadsCleanlyAndShowsOnlyPicturesItsAtlasHas) {
    registerEngineClasses();
    const Figure figures[] = {
        {"slime", {"walk", "idle", "hit", "die"}}, {"bat", {"walk", "idle", "hit", "die"}},
        {"golem", {"walk", "idle", "hit", "die"}}, {"arrow_turret", {"idle", "shoot"}},
        {"cannon_turret", {"idle", "shoot"}},      {"frost_turret", {"idle", "shoot"}},
    };
    log::Capture logs;
    ResourceStore store(kDemo);
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.name);
        auto data = assetAs<SkeletonData>(
            store.loadPath(std::string("Assets/AssetBundle/Skeletons/") + f.name + ".asset",
                           SkeletonData::staticClass()));
        ASSERT_NE(data, nullptr) << logs.dump();
        ASSERT_NE(data->atlas, nullptr);
        const SkinData* skin = data->findSkin("default");
        ASSERT_NE(skin, nullptr);

        // Every (slot, picture) pair the figure can show: setup pictures and attachment keys.
        std::set<std::pair<std::string, std::string>> shown;
        for (const SlotData& slot : data->slots) {
            EXPECT_GE(data->boneIndex(slot.bone), 0) << slot.name;
            if (!slot.attachment.empty()) {
                shown.insert({slot.name, slot.attachment});
            }
        }
        for (const std::string& name : f.animations) {
            const SkeletonAnimationInfo* animation = data->findAnimation(name);
            ASSERT_NE(animation, nullptr) << name;
            EXPECT_GT(animation->duration, 0) << name;
            for (const SlotTimeline& timeline : animation->slots) {
                EXPECT_GE(data->slotIndex(timeline.slot), 0) << name << " " << timeline.slot;
                for (const AttachmentKey& key : timeline.attachment) {
                    shown.insert({timeline.slot, key.name});
                }
            }
            for (const BoneTimeline& timeline : animation->bones) {
                EXPECT_GE(data->boneIndex(timeline.bone), 0) << name << " " << timeline.bone;
            }
        }
        for (const auto& [slot, name] : shown) {
            const AttachmentData* a = data->findAttachment(skin, slot, name);
            ASSERT_NE(a, nullptr) << slot << "/" << name;
            EXPECT_NE(data->atlas->sprite(a->sprite.empty() ? a->name : a->sprite), nullptr)
                << slot << "/" << name << " is not a sprite of the atlas";
        }
    }
    EXPECT_EQ(logs.count(log::Level::Warning), 0u) << logs.dump();
    EXPECT_EQ(logs.count(log::Level::Error), 0u) << logs.dump();
}

} // namespace
} // namespace lk::test
