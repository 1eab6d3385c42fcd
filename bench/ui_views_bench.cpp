// The view manager with a stack of hide-other views: opening a view on top hides every open view
// below it, and closing it restores them, so one open and its close touch each open view once.
// The cost per open must grow no faster than the number of open views: the time per view
// ("per_open_view") should stay flat from 50 to 200 views, and the fitted complexity be O(N).
//
// BM_OpenCloseTop: N-1 views open, then the N-th opened (a reopen: Close → Open) and closed.
// BM_OpenStack: N views opened one after another on an empty manager (first opens, instances
// made), then all destroyed; reported per open.

#include "common/StubLoader.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "resources/ResMgr.h"
#include "ui/UIMgr.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lumenkite;

// Instances made in code: a UI object with a UIView, as a view template's copy would be.
class ViewCopies final : public test::StubLoader {
public:
    using InstancingLoader::Instantiate;
    lk::SceneObject* Instantiate(const std::string& path) override {
        lk::SceneObject* obj = lk::SceneObject::create(path, true);
        obj->addComponent<UIView>();
        return obj;
    }
};

struct Views {
    lk::Player player{std::make_unique<lk::SimulatedClock>(0.02)};
    std::vector<std::string> ids;

    explicit Views(int count) {
        ResMgr::ResetForTesting();
        UIMgr::ResetForTesting();
        ResMgr::Instance()->mResLoader = std::make_unique<ViewCopies>();
        UIMgr& views = *UIMgr::Instance();
        views.Init();
        lk::SceneObject* root = lk::SceneObject::create("Canvas", true);
        views.mViewRoot = &root->transform();
        for (int i = 0; i < count; ++i) {
            ids.push_back(fmt::format("View{:03}", i));
            views.mViewConfigDic[ids.back()] =
                ViewConfig("Assets/AssetBundle/UI/" + ids.back() + ".prefab",
                           ViewControllerType::Of<ViewController>(), DepthGrowth::Auto, 0, true);
        }
    }
    ~Views() {
        UIMgr::Instance()->CloseAllView();
        player.step();
        UIMgr::ResetForTesting();
        ResMgr::ResetForTesting();
    }
};

void reportPerView(benchmark::State& state, int views) {
    state.SetComplexityN(views);
    state.counters["per_open_view"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * views,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OpenCloseTop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Views setup(count);
    UIMgr& views = *UIMgr::Instance();
    for (const std::string& id : setup.ids) {
        views.OpenView(id, {}, false);
    }
    const std::string& top = setup.ids.back();
    views.CloseView(top, false);
    for (auto _ : state) {
        views.OpenView(top, {}, false);
        views.CloseView(top, false);
    }
    benchmark::DoNotOptimize(views.CurMaxDepth());
    reportPerView(state, count);
}
BENCHMARK(BM_OpenCloseTop)->Arg(50)->Arg(100)->Arg(200)->Complexity(benchmark::oN);

void BM_OpenStack(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Views setup(count);
    UIMgr& views = *UIMgr::Instance();
    for (auto _ : state) {
        for (const std::string& id : setup.ids) {
            views.OpenView(id, {}, false);
        }
        state.PauseTiming();
        views.CloseAllView();
        setup.player.step(); // the destroyed instances go at the end of the frame
        state.ResumeTiming();
    }
    // Per open: the time of one iteration over its `count` opens.
    state.SetComplexityN(count);
    state.counters["per_open"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenStack)->Arg(50)->Arg(100)->Arg(200)->Complexity(benchmark::oNSquared);

} // namespace
