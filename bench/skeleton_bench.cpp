// 100 skeletons of 30 bones (30 slots, every bone keyed) updated, posed and turned into the
// frame's draw list, per frame; and the posing alone.

#include "engine/assets/Sprite.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/present/DrawListBuilder.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/skeletal/SkeletonAnimation.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Item counts below are multiplied by this, so the reported rate is skeletons per second, not
// frames per second.
constexpr int kSkeletons = 100;
constexpr int kBones = 30;

// Builds the rig entirely in memory, so no asset is read from disk. Bones, slots, attachments and
// timelines refer to each other by name, and the strings must match.
std::shared_ptr<lk::SkeletonData> thirtyBones() {
    auto picture = std::make_shared<lk::Picture>();
    picture->width = 4;
    picture->height = 4;
    // 4 x 4 pixels at 4 bytes each is 64 bytes; changing the width or height means changing this
    // too.
    picture->rgba.assign(64, 255);
    auto data = std::make_shared<lk::SkeletonData>();
    data->atlas = std::make_shared<lk::SpriteAtlas>(
        "bench.atlas",
        std::vector<std::shared_ptr<lk::Sprite>>{std::make_shared<lk::Sprite>(
            "pic", "bench.png", picture, lk::PixelRect{0, 0, 4, 4}, lk::Vec2{0.5f, 0.5f})},
        std::vector<std::string>{"bench.png"});
    lk::SkinData skin;
    skin.name = "default";
    lk::SkeletonAnimationInfo walk;
    walk.name = "walk";
    walk.duration = 1;
    // Parents come before their children: b1, b11 and b21 hang from b0, and every other bone hangs
    // from the one before it, so b12's parent is b11.
    for (int i = 0; i < kBones; ++i) {
        std::string name = "b" + std::to_string(i);
        // Three chains of ten bones from the root.
        std::string parent = i == 0 ? "" : i % 10 == 1 ? "b0" : "b" + std::to_string(i - 1);
        data->bones.push_back(
            {name, parent, {i == 0 ? 0.0f : 8.0f, 0}, 10.0f * static_cast<float>(i % 10), {1, 1}});
        data->slots.push_back({name, name, "pic", {1, 1, 1, 1}});
        skin.attachments.push_back({name, "pic", "pic", {4, 0}, 0, {1, 1}, {8, 4}});
        lk::BoneTimeline t;
        t.bone = name;
        // The rotation keys start and end at 0, so the loop closes smoothly, while the bezier key
        // adds curve evaluation to the cost.
        t.rotate = {{0, 0, "", {}}, {0.5f, 20, "bezier", {0.42f, 0, 0.58f, 1}}, {1, 0, "", {}}};
        t.translate = {{0, {0, 0}, "", {}}, {1, {2, 1}, "", {}}};
        walk.bones.push_back(t);
    }
    data->skins.push_back(skin);
    data->animations.push_back(walk);
    return data;
}

// The player is declared first, so it exists before the constructor body creates scene objects.
// The skeleton pointers do not own their components.
struct HundredSkeletons {
    lk::Player player{std::make_unique<lk::SimulatedClock>(1.0 / 60)};
    std::vector<lk::SkeletonAnimation*> skeletons;
    lk::DrawListBuilder builder;
    lk::DrawList list;

    HundredSkeletons() {
        lk::log::setTerminalOutput(false);
        lk::SceneObject* cam = lk::SceneObject::create("Main Camera");
        cam->transform().setPosition({0, 0, -10});
        auto* camera = cam->addComponent<lk::Camera>();
        camera->orthographic = true;
        camera->isMain = true;
        auto data = thirtyBones();
        // A 10 x 10 grid with both coordinates from -5 to 4: skeleton 37 sits at (2, -2).
        for (int i = 0; i < kSkeletons; ++i) {
            lk::SceneObject* o = lk::SceneObject::create("s");
            o->transform().setPosition(
                {static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 5, 0});
            o->transform().setLocalScale({0.01f, 0.01f, 1});
            auto* s = o->addComponent<lk::SkeletonAnimation>();
            // All skeletons share one data object; it is set before the state is asked for "walk".
            s->skeletonData = data;
            s->state().setAnimation(0, "walk", true);
            skeletons.push_back(s);
        }
        // One untimed frame keeps first-frame work out of the measurements.
        player.step();
    }
};

void BM_Frame_100Skeletons30BonesUpdatedAndDrawn(benchmark::State& state) {
    HundredSkeletons scene;
    for (auto _ : state) {
        scene.player.step();
        // The same list is passed each time, so storage it keeps can be reused between frames.
        scene.builder.build({1280, 720}, scene.list);
        benchmark::DoNotOptimize(scene.list.vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * kSkeletons);
    state.counters["vertices"] = static_cast<double>(scene.list.vertices.size());
}
BENCHMARK(BM_Frame_100Skeletons30BonesUpdatedAndDrawn);

void BM_Pose_100Skeletons30Bones(benchmark::State& state) {
    HundredSkeletons scene;
    for (auto _ : state) {
        for (lk::SkeletonAnimation* s : scene.skeletons) {
            // Advance the time first, then apply, so the pose belongs to the new time. The
            // skeleton pointer is dereferenced unchecked and relies on the setup above.
            s->state().update(1.0f / 60);
            s->state().apply(*s->skeleton());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSkeletons);
}
BENCHMARK(BM_Pose_100Skeletons30Bones);

} // namespace
