// How the cost of one frame grows with what the scene holds, at 1 000, 10 000 and 100 000 of:
//
//   Behaviours        behaviours whose update does nothing
//   ScriptedObjects   scene objects the Lua Update moves, one transform write each a frame
//   Coroutines        Lua coroutines (lk.StartCoroutine) that yield every frame
//   Graphics          still UI images under an event system, the mouse resting over one
//   Tweens            endless position tweens
//
// Each figure is a whole frame (Player::step, plus the host's call of the script's Update where a
// script runs), so the table in docs/performance.md reads as "a frame with N of these costs".
//
//   build/rel/bench/scaling_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only

#include "MemoryScriptHost.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/UIRect.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/events/EventSystem.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <string>

namespace {

class Idle : public lk::Behaviour {
    LK_CLASS(Idle, lk::Behaviour)
public:
    [[gnu::noinline]] void update() override { benchmark::ClobberMemory(); }
};

void scaled(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}

void BM_Scale_Behaviours(benchmark::State& state) {
    lk::log::setTerminalOutput(false);
    lk::Player player{std::make_unique<lk::SimulatedClock>(1.0 / 60)};
    for (int i = 0; i < state.range(0); ++i) {
        lk::SceneObject::create("o")->addComponent<Idle>();
    }
    player.step();
    for (auto _ : state) {
        player.step();
    }
}
BENCHMARK(BM_Scale_Behaviours)->Apply(scaled);

void BM_Scale_ScriptedObjects(benchmark::State& state) {
    bench::MemoryScriptHost host("local count = " + std::to_string(state.range(0)) + R"(
        local objects = {}
        for i = 1, count do
            objects[i] = { t = lk.SceneObject.new('o' .. i).transform, x = i % 1280, vx = 20 + i % 7 }
        end
        function Update()
            local dt = lk.Time.deltaTime
            for i = 1, count do
                local o = objects[i]
                o.x = o.x + o.vx * dt
                if o.x < 0 or o.x > 1280 then o.vx = -o.vx end
                o.t.localPosition = lk.Vector3.new(o.x, 0, 0)
            end
        end
    )");
    for (auto _ : state) {
        host.frame();
    }
}
BENCHMARK(BM_Scale_ScriptedObjects)->Apply(scaled);

void BM_Scale_Coroutines(benchmark::State& state) {
    // Started 10 000 a frame: each script call stays well inside the watchdog's limit.
    bench::MemoryScriptHost host("local total = " + std::to_string(state.range(0)) + R"(
        local started = 0
        function Update()
            for i = started + 1, math.min(started + 10000, total) do
                lk.StartCoroutine(function() while true do coroutine.yield() end end)
            end
            started = math.min(started + 10000, total)
        end
    )");
    for (std::int64_t i = 0; i < state.range(0); i += 10000) {
        host.frame();
    }
    for (auto _ : state) {
        host.frame();
    }
}
BENCHMARK(BM_Scale_Coroutines)->Apply(scaled);

void BM_Scale_Graphics(benchmark::State& state) {
    lk::log::setTerminalOutput(false);
    lk::app::Application app{"content/demo", lk::app::Platform::Desktop,
                             [](const char*) -> const char* { return nullptr; }};
    app.setScreenSize({1920, 1080});
    lk::app::Application::setCurrent(&app);
    {
        lk::Player player{std::make_unique<lk::SimulatedClock>(1.0 / 60)};
        lk::SceneObject::create("EventSystem")->addComponent<lk::EventSystem>();
        lk::SceneObject* canvas = lk::SceneObject::create("Canvas", true);
        canvas->addComponent<lk::Canvas>();
        // Cells of 4 x 4 pixels in rows of 480, 50 to a panel, as the editor's grids are built.
        lk::SceneObject* panel = nullptr;
        for (int i = 0; i < state.range(0); ++i) {
            if (i % 50 == 0) {
                panel = canvas->adoptChild(std::make_unique<lk::SceneObject>("Panel", true));
                panel->uiRect()->setSizeDelta({1920, 1080});
            }
            lk::SceneObject* cell =
                panel->adoptChild(std::make_unique<lk::SceneObject>("Cell", true));
            cell->uiRect()->setSizeDelta({4, 4});
            cell->uiRect()->setAnchoredPosition({-960.0f + static_cast<float>(i % 480) * 4,
                                                 -540.0f + static_cast<float>(i / 480) * 4});
            cell->addComponent<lk::Image>();
        }
        player.input().queueMouseMove({201, 41});
        player.step();
        for (auto _ : state) {
            player.step();
        }
    }
    lk::app::Application::setCurrent(nullptr);
}
BENCHMARK(BM_Scale_Graphics)->Apply(scaled);

void BM_Scale_Tweens(benchmark::State& state) {
    lk::log::setTerminalOutput(false);
    lk::Player player{std::make_unique<lk::SimulatedClock>(1.0 / 60)};
    for (int i = 0; i < state.range(0); ++i) {
        lk::tweenPosition(lk::SceneObject::create("o")->transform(),
                          {static_cast<float>(i % 100), 5, 0}, 2)
            ->setEase(lk::Ease::InOutQuad)
            .setLoops(-1, lk::LoopType::Yoyo);
    }
    player.step();
    for (auto _ : state) {
        player.step();
    }
}
BENCHMARK(BM_Scale_Tweens)->Apply(scaled);

} // namespace
