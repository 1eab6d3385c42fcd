// One ray against 5 000 box colliders, the way the level editor's pointer test meets a map:
// flat cells in a grid under one root, plus nodes standing in front of them.

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Map5000 {
    lk::Player player{std::make_unique<lk::SimulatedClock>(1.0 / 60)};
    lk::Ray ray{{5, 5, -1000}, {0, 0, 1}}; // through the cell at (5, 5) and the node before it

    Map5000() {
        lk::log::setTerminalOutput(false);
        lk::SceneObject* root = lk::SceneObject::create("grid");
        for (int i = 0; i < 4900; ++i) {
            lk::SceneObject* cell = lk::SceneObject::create("cell");
            cell->setParent(root, false);
            cell->transform().setLocalPosition({float(i % 70) * 10, float(i / 70) * 10, 0});
            cell->addComponent<lk::BoxCollider>()->size = {10, 10, 0};
        }
        for (int i = 0; i < 100; ++i) {
            lk::SceneObject* node = lk::SceneObject::create("node");
            node->transform().setLocalPosition({float(i % 10) * 5, float(i / 10) * 5, -60});
            node->transform().setLocalEulerAngles({0, 0, 30});
            node->addComponent<lk::BoxCollider>()->size = {2, 2, 0};
        }
        player.step();
    }
};

void BM_Raycast_Nearest_5000Boxes(benchmark::State& state) {
    Map5000 map;
    for (auto _ : state) {
        auto hit = lk::physics::raycast(map.ray);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_Raycast_Nearest_5000Boxes);

void BM_RaycastAll_5000Boxes(benchmark::State& state) {
    Map5000 map;
    for (auto _ : state) {
        auto hits = lk::physics::raycastAll(map.ray);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_RaycastAll_5000Boxes);

} // namespace
