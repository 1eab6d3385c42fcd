// The tutorial mask's per-frame work: the box is recomputed every frame, and the mesh is rebuilt
// only when the box changed. A still target should cost a small fraction of a moving one.
//
// Each iteration is the mask's frame (its update, then the UI pass that rebuilds dirty meshes),
// on an 800 x 600 overlay canvas whose target sits among a few siblings.

#include "components/OutMask.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFrame.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct MaskScene {
    lk::Player player{std::make_unique<lk::SimulatedClock>(1.0 / 60)};
    lumenkite::OutMask* mask = nullptr;
    lk::UIRect* target = nullptr;

    MaskScene() {
        lk::log::setTerminalOutput(false);
        lk::SceneObject* canvas = lk::SceneObject::create("Canvas", true);
        canvas->addComponent<lk::Canvas>();
        mask = element(*canvas, "Mask", {}, {800, 600})->addComponent<lumenkite::OutMask>();
        lk::SceneObject* panel = element(*canvas, "Panel", {0, -200}, {600, 150});
        for (int i = 0; i < 4; ++i) {
            element(*panel, "Button", {float(i) * 140 - 210, 0}, {120, 80});
        }
        target = panel->child(1)->uiRect();
        mask->SetTarget(target);
        player.step();
    }

    static lk::SceneObject* element(lk::SceneObject& parent, const char* name, lk::Vec2 at,
                                    lk::Vec2 size) {
        lk::SceneObject* o = parent.adoptChild(std::make_unique<lk::SceneObject>(name, true));
        o->uiRect()->setSizeDelta(size);
        o->uiRect()->setAnchoredPosition(at);
        return o;
    }

    void frame() {
        mask->update();
        lk::UiFrame::runNow();
    }
};

void BM_OutMask_StillTarget(benchmark::State& state) {
    MaskScene scene;
    std::uint64_t builds = scene.mask->meshBuildCount();
    for (auto _ : state) {
        scene.frame();
    }
    if (scene.mask->meshBuildCount() != builds) {
        state.SkipWithError("the mesh was rebuilt for a still target");
    }
    state.counters["rebuilds"] = double(scene.mask->meshBuildCount() - builds);
}
BENCHMARK(BM_OutMask_StillTarget);

void BM_OutMask_MovingTarget(benchmark::State& state) {
    MaskScene scene;
    std::uint64_t builds = scene.mask->meshBuildCount();
    float x = -70;
    for (auto _ : state) {
        x = -x; // a new box every frame
        scene.target->setAnchoredPosition({x, 0});
        scene.frame();
    }
    auto rebuilt = scene.mask->meshBuildCount() - builds;
    if (rebuilt != std::uint64_t(state.iterations())) {
        state.SkipWithError("a moved target did not rebuild the mesh every frame");
    }
    state.counters["rebuilds"] = double(rebuilt);
}
BENCHMARK(BM_OutMask_MovingTarget);

// The parts of a frame, to see where the time goes: the box computation of a still target, the
// UI pass with nothing to rebuild, and a mesh rebuild on its own.
void BM_OutMask_Part_BoxOnly(benchmark::State& state) {
    MaskScene scene;
    for (auto _ : state) {
        scene.mask->update();
    }
}
BENCHMARK(BM_OutMask_Part_BoxOnly);

void BM_OutMask_Part_IdleUiPass(benchmark::State& state) {
    MaskScene scene;
    for (auto _ : state) {
        lk::UiFrame::runNow();
    }
}
BENCHMARK(BM_OutMask_Part_IdleUiPass);

void BM_OutMask_Part_RebuildOnly(benchmark::State& state) {
    MaskScene scene;
    for (auto _ : state) {
        scene.mask->setVerticesDirty();
        lk::UiFrame::runNow();
    }
}
BENCHMARK(BM_OutMask_Part_RebuildOnly);

void BM_OutMask_NoTarget(benchmark::State& state) {
    MaskScene scene;
    scene.mask->SetTarget(nullptr);
    for (auto _ : state) {
        scene.frame(); // without a target the mask asks for a rebuild every frame
    }
}
BENCHMARK(BM_OutMask_NoTarget);

} // namespace
