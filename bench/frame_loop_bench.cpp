// The frame loop's own cost: 10 000 behaviours whose update does nothing, against the limit of
// a plain loop of virtual calls over the same behaviours. And the cost of copying a template.

#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/reflect/TypeOf.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

class Idle : public lk::Behaviour {
    LK_CLASS(Idle, lk::Behaviour)
public:
    // Out of line, so neither loop can see through the call.
    [[gnu::noinline]] void update() override { benchmark::ClobberMemory(); }
};

struct Scene10k {
    lk::Player player{std::make_unique<lk::SimulatedClock>(1.0 / 60)};
    std::vector<lk::Behaviour*> behaviours;

    Scene10k() {
        lk::log::setTerminalOutput(false);
        for (int i = 0; i < 10000; ++i) {
            behaviours.push_back(lk::SceneObject::create("o")->addComponent<Idle>());
        }
        player.step(); // start them all
    }
};

void BM_FrameLoop_10000IdleBehaviours(benchmark::State& state) {
    Scene10k scene;
    for (auto _ : state) {
        scene.player.step();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameLoop_10000IdleBehaviours);

void BM_PlainVirtualLoop_10000(benchmark::State& state) {
    Scene10k scene;
    for (auto _ : state) {
        for (lk::Behaviour* b : scene.behaviours) {
            b->update();
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PlainVirtualLoop_10000);

class Turret : public lk::Behaviour {
    LK_CLASS(Turret, lk::Behaviour)
public:
    float range = 3;
    std::string label = "turret";
    std::vector<lk::Vec3> points{{1, 2, 3}, {4, 5, 6}};
    lk::Handle<lk::SceneObject> target;
    static void describe(lk::TypeBuilder<Turret>& t) {
        t.field("range", &Turret::range)
            .field("label", &Turret::label)
            .field("points", &Turret::points)
            .field("target", &Turret::target);
    }
};

// A template of 100 objects: a root with 9 groups of 11 (a group and 10 leaves), each object
// with a component whose reference points at its parent.
std::unique_ptr<lk::SceneObject> makeTemplate() {
    auto root = std::make_unique<lk::SceneObject>("Root");
    root->addComponent<Turret>();
    for (int g = 0; g < 9; ++g) {
        auto group = std::make_unique<lk::SceneObject>("Group");
        group->addComponent<Turret>()->target = root.get();
        for (int i = 0; i < 10; ++i) {
            auto leaf = std::make_unique<lk::SceneObject>("Leaf");
            leaf->addComponent<Turret>()->target = group.get();
            group->adoptChild(std::move(leaf));
        }
        root->adoptChild(std::move(group));
    }
    return root;
}

void BM_Instantiate100ObjectTemplate(benchmark::State& state) {
    lk::Player player{std::make_unique<lk::SimulatedClock>(1.0 / 60)};
    lk::log::setTerminalOutput(false);
    std::unique_ptr<lk::SceneObject> templ = makeTemplate();
    std::vector<lk::SceneObject*> copies;
    for (auto _ : state) {
        copies.push_back(lk::instantiate(*templ));
        if (copies.size() == 64) {
            state.PauseTiming();
            for (auto* c : copies) {
                player.destroyImmediate(*c);
            }
            copies.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Instantiate100ObjectTemplate);

} // namespace
