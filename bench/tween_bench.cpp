// The per-frame cost of 10 000 running position tweens: the whole frame with the tweens, and the
// library's advance alone, against a plain loop doing the same eased arithmetic on the same
// transforms and a frame of the same objects without tweens.

#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kTweens = 10000;

struct Objects10k {
    lk::Player player{std::make_unique<lk::SimulatedClock>(1.0 / 60)};
    std::vector<lk::SceneObject*> objects;

    Objects10k() {
        lk::log::setTerminalOutput(false);
        for (int i = 0; i < kTweens; ++i) {
            objects.push_back(lk::SceneObject::create("o"));
        }
    }
    // Endless yoyo tweens, so they run for as long as the benchmark does.
    void startTweens() {
        for (int i = 0; i < kTweens; ++i) {
            lk::tweenPosition(objects[i]->transform(), {static_cast<float>(i % 100), 5, 0}, 2)
                ->setEase(lk::Ease::InOutQuad)
                .setLoops(-1, lk::LoopType::Yoyo);
        }
        player.step(); // they read their start values
    }
};

void BM_Frame_10000PositionTweens(benchmark::State& state) {
    Objects10k scene;
    scene.startTweens();
    for (auto _ : state) {
        scene.player.step();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Frame_10000PositionTweens);

void BM_TweenAdvance_10000PositionTweens(benchmark::State& state) {
    Objects10k scene;
    scene.startTweens();
    lk::Tweens& tweens = lk::Tweens::get();
    for (auto _ : state) {
        tweens.advanceAll();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenAdvance_10000PositionTweens);

// The baseline: the same work as the tweens' advance written as a plain loop: each object's
// time moves on, yoyos between 0 and 2 s, is eased InOutQuad and sets the position.
void BM_PlainLoop_10000EasedPositions(benchmark::State& state) {
    Objects10k scene;
    scene.player.step();
    std::vector<lk::Vec3> start(kTweens);
    std::vector<lk::Vec3> end(kTweens);
    std::vector<double> time(kTweens, 0);
    for (int i = 0; i < kTweens; ++i) {
        start[i] = scene.objects[i]->transform().position();
        end[i] = {static_cast<float>(i % 100), 5, 0};
    }
    const double dt = 1.0 / 60;
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            time[i] += dt;
            double cycle = std::floor(time[i] / 2);
            double within = time[i] - cycle * 2;
            bool back = static_cast<long long>(cycle) % 2 == 1;
            float share = lk::evaluateEase(lk::Ease::InOutQuad,
                                           static_cast<float>(back ? 2 - within : within), 2);
            scene.objects[i]->transform().setPosition(start[i] + (end[i] - start[i]) * share);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_PlainLoop_10000EasedPositions);

void BM_Frame_10000ObjectsNoTweens(benchmark::State& state) {
    Objects10k scene;
    scene.player.step();
    for (auto _ : state) {
        scene.player.step();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Frame_10000ObjectsNoTweens);

} // namespace
