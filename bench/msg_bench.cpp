// The event bus's publication against its limit: a plain loop over a vector of std::function
// making the same calls. With 1, 10 and 100 subscribers, so both the fixed cost of a publication
// (two key lookups, the snapshot of the list) and the cost per callback show.
//
// Every benchmark also reports heap allocations per publication: the snapshot rule must cost
// none while nobody changes the subscriber list.

#include "events/GameSceneMgr.h"
#include "events/MsgMgr.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

std::atomic<std::int64_t> allocations{0};

// The work every subscriber does, out of line so that neither side can fold it away.
struct Sink {
    std::int64_t sum = 0;
    [[gnu::noinline]] void OnEvent(const lumenkite::MsgParams* param) {
        sum += static_cast<std::int64_t>(param->size());
        benchmark::ClobberMemory();
    }
};

void reportAllocations(benchmark::State& state, std::int64_t before) {
    state.counters["allocs/notify"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

void ignoreEvent(const lumenkite::MsgParams*) {}

// A few other keys, as any real bus holds (the map baseline has the same ones).
void registerOtherKeys(lumenkite::MsgMgr& bus) {
    bus.Regist("BattleEvent", "TowerBuilt", lumenkite::MsgCallback(&ignoreEvent));
    bus.Regist("SceneEvent", "LoadFinish", lumenkite::MsgCallback(&ignoreEvent));
    bus.Regist("UiEvent", "Click", lumenkite::MsgCallback(&ignoreEvent));
}

void BM_MsgMgrNotify(benchmark::State& state) {
    lumenkite::MsgMgr& bus = *lumenkite::MsgMgr::Instance();
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    registerOtherKeys(bus);
    for (Sink& s : sinks) {
        bus.Regist("BattleEvent", "MonsterKilled", lumenkite::MsgCallback(&s, &Sink::OnEvent));
    }
    const lumenkite::MsgParams params{42, "Goblin"};
    std::int64_t before = allocations.load();
    for (auto _ : state) {
        bus.Notify("BattleEvent", "MonsterKilled", params);
    }
    reportAllocations(state, before);
    bus.Dispose();
}

void BM_FunctionVectorLoop(benchmark::State& state) {
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void(const lumenkite::MsgParams*)>> callbacks;
    for (Sink& s : sinks) {
        callbacks.emplace_back([&s](const lumenkite::MsgParams* p) { s.OnEvent(p); });
    }
    const lumenkite::MsgParams params{42, "Goblin"};
    std::int64_t before = allocations.load();
    for (auto _ : state) {
        for (const auto& callback : callbacks) {
            callback(&params);
        }
    }
    reportAllocations(state, before);
}

// The usual hand-rolled bus: one hash map from a key string that names the pair to a vector of
// std::function, found and called on each publication.
void BM_FunctionMapFindAndCall(benchmark::State& state) {
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    std::unordered_map<std::string, std::vector<std::function<void(const lumenkite::MsgParams*)>>>
        bus;
    // A few other keys, as any real bus holds.
    for (const char* other : {"BattleEvent/TowerBuilt", "SceneEvent/LoadFinish", "UiEvent/Click"}) {
        bus[other].emplace_back([](const lumenkite::MsgParams*) {});
    }
    auto& callbacks = bus["BattleEvent/MonsterKilled"];
    for (Sink& s : sinks) {
        callbacks.emplace_back([&s](const lumenkite::MsgParams* p) { s.OnEvent(p); });
    }
    const std::string key = "BattleEvent/MonsterKilled";
    const lumenkite::MsgParams params{42, "Goblin"};
    std::int64_t before = allocations.load();
    for (auto _ : state) {
        auto it = bus.find(key);
        if (it != bus.end()) {
            for (const auto& callback : it->second) {
                callback(&params);
            }
        }
    }
    reportAllocations(state, before);
}

// The enumeration-keyed publication derives its key strings on each call.
void BM_MsgMgrNotifyEnum(benchmark::State& state) {
    lumenkite::MsgMgr& bus = *lumenkite::MsgMgr::Instance();
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    for (Sink& s : sinks) {
        bus.Regist("SceneEvent", "LoadFinish", lumenkite::MsgCallback(&s, &Sink::OnEvent));
    }
    const lumenkite::MsgParams params{lumenkite::MsgValue()};
    std::int64_t before = allocations.load();
    for (auto _ : state) {
        bus.Notify(lumenkite::SceneEvent::LoadFinish, params);
    }
    reportAllocations(state, before);
    bus.Dispose();
}

} // namespace

BENCHMARK(BM_MsgMgrNotify)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_FunctionVectorLoop)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_FunctionMapFindAndCall)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_MsgMgrNotifyEnum)->Arg(1)->Arg(10)->Arg(100);

// Counts every heap allocation of the program. The replacement new takes its memory from malloc,
// so free is the matching release, whatever GCC infers from the names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
