// Pointer hit-testing over UI graphics: how the time per pointer event grows with the number of
// graphics. The graphics are the cells of grids (50 cells to a panel, under one overlay
// canvas), the way the level editor's map and palettes are built; the pointer rests over one
// cell. "AllOverlapping" puts every graphic under the pointer, to show the sorting of many hits.
// The last pair compares a UI frame with still graphics against one that rebuilds every mesh.

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/UIRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/events/EventSystem.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kCellsPerPanel = 50;

struct Screen {
    lk::app::Application app{"content/demo", lk::app::Platform::Desktop,
                             [](const char*) -> const char* { return nullptr; }};
    Screen() {
        app.setScreenSize({1920, 1080});
        lk::app::Application::setCurrent(&app);
    }
    ~Screen() { lk::app::Application::setCurrent(nullptr); }
};

struct Ui {
    Screen screen;
    lk::Player player{std::make_unique<lk::SimulatedClock>(1.0 / 60)};
    lk::EventSystem* system = nullptr;
    std::vector<lk::Image*> images;

    Ui(int graphics, bool overlapping) {
        lk::log::setTerminalOutput(false);
        system = lk::SceneObject::create("EventSystem")->addComponent<lk::EventSystem>();
        lk::SceneObject* canvas = lk::SceneObject::create("Canvas", true);
        canvas->addComponent<lk::Canvas>();
        // Cells of 4 x 4 pixels in rows of 400: up to 100 000 fit on the screen.
        lk::SceneObject* panel = nullptr;
        for (int i = 0; i < graphics; ++i) {
            if (i % kCellsPerPanel == 0) {
                auto p = std::make_unique<lk::SceneObject>("Panel", true);
                panel = canvas->adoptChild(std::move(p));
                panel->uiRect()->setSizeDelta({1920, 1080});
            }
            auto c = std::make_unique<lk::SceneObject>("Cell", true);
            lk::SceneObject* cell = panel->adoptChild(std::move(c));
            lk::UIRect& r = *cell->uiRect();
            r.setSizeDelta({4, 4});
            if (!overlapping) {
                r.setAnchoredPosition({-800.0f + static_cast<float>(i % 400) * 4,
                                       -500.0f + static_cast<float>(i / 400) * 4});
            }
            images.push_back(cell->addComponent<lk::Image>());
        }
        player.step();
    }
};

void BM_UiHitTest(benchmark::State& state) {
    Ui ui(static_cast<int>(state.range(0)), false);
    std::vector<lk::RaycastResult> hits;
    lk::Vec2 point{160 + 41, 40 + 1}; // over cell 10
    for (auto _ : state) {
        ui.system->raycastAll(point, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UiHitTest)->Arg(50)->Arg(500)->Arg(5000)->Arg(50000)->Complexity();

// A whole pointer event: the mouse moves between two cells, so hover changes each time.
void BM_UiPointerEvent(benchmark::State& state) {
    Ui ui(static_cast<int>(state.range(0)), false);
    lk::Vec2 points[2] = {{160 + 41, 40 + 1}, {160 + 45, 40 + 1}}; // cells 10 and 11
    lk::Input input;
    int n = 0;
    for (auto _ : state) {
        input.queueMouseMove(points[n++ & 1]);
        input.beginFrame();
        ui.system->process(input);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UiPointerEvent)->Arg(50)->Arg(500)->Arg(5000)->Arg(50000)->Complexity();

void BM_UiHitTest_AllOverlapping(benchmark::State& state) {
    Ui ui(static_cast<int>(state.range(0)), true);
    std::vector<lk::RaycastResult> hits;
    for (auto _ : state) {
        ui.system->raycastAll({960, 540}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_UiHitTest_AllOverlapping)->Arg(50)->Arg(500)->Arg(5000);

void BM_UiFrame_StillGraphics(benchmark::State& state) {
    Ui ui(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        ui.player.step();
    }
}
BENCHMARK(BM_UiFrame_StillGraphics)->Arg(1000);

void BM_UiFrame_EveryMeshRebuilt(benchmark::State& state) {
    Ui ui(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        for (lk::Image* img : ui.images) {
            img->setVerticesDirty();
        }
        ui.player.step();
    }
}
BENCHMARK(BM_UiFrame_EveryMeshRebuilt)->Arg(1000);

} // namespace
