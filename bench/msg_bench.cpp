// The event bus's publication against its limits: a plain loop over a vector of std::function
// making the same calls, and the usual hand-rolled bus (a hash map from a key string to such a
// vector, found and called). With 1, 10 and 100 subscribers, so both the fixed cost of a
// publication (finding the key's list) and the cost per callback show. The bus is measured
// published under its two strings, under an interned key and under an enumeration value, with
// member-function subscribers (as components subscribe), and once with lambda subscribers, the
// baselines' kind of callable.
//
// Every benchmark also reports heap allocations per publication: calling the list as it was
// when the publication began must cost none while nobody changes the subscriber list.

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

// Subscribers as components make them: a member function of the subscriber.
lumenkite::MsgCallback memberOf(Sink& s) {
    return lumenkite::MsgCallback(&s, &Sink::OnEvent);
}
// Subscribers of the same kind as the baselines' callables: a lambda that calls the subscriber.
lumenkite::MsgCallback lambdaOf(Sink& s) {
    return lumenkite::MsgCallback([&s](const lumenkite::MsgParams* p) { s.OnEvent(p); });
}

void notifyByStrings(benchmark::State& state, lumenkite::MsgCallback (*subscriber)(Sink&)) {
    lumenkite::MsgMgr& bus = *lumenkite::MsgMgr::Instance();
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    registerOtherKeys(bus);
    for (Sink& s : sinks) {
        bus.Regist("BattleEvent", "MonsterKilled", subscriber(s));
    }
    const lumenkite::MsgParams params{42, "Goblin"};
    std::int64_t before = allocations.load();
    for (auto _ : state) {
        bus.Notify("BattleEvent", "MonsterKilled", params);
    }
    reportAllocations(state, before);
    bus.Dispose();
}

void BM_MsgMgrNotify(benchmark::State& state) {
    notifyByStrings(state, &memberOf);
}

// What a publication costs apart from the kind of callable: a member function callback pays
// for the member-function pointer (its object adjustment and virtual check) on every call.
void BM_MsgMgrNotifyLambda(benchmark::State& state) {
    notifyByStrings(state, &lambdaOf);
}

// The same publication under a key interned once.
void BM_MsgMgrNotifyKey(benchmark::State& state) {
    lumenkite::MsgMgr& bus = *lumenkite::MsgMgr::Instance();
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    registerOtherKeys(bus);
    const lumenkite::MsgKey key = lumenkite::MsgMgr::Intern("BattleEvent", "MonsterKilled");
    for (Sink& s : sinks) {
        bus.Regist(key, memberOf(s));
    }
    const lumenkite::MsgParams params{42, "Goblin"};
    std::int64_t before = allocations.load();
    for (auto _ : state) {
        bus.Notify(key, params);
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

// The enumeration-keyed publication: the value's key is interned on first use.
void BM_MsgMgrNotifyEnum(benchmark::State& state) {
    lumenkite::MsgMgr& bus = *lumenkite::MsgMgr::Instance();
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    for (Sink& s : sinks) {
        bus.Regist("SceneEvent", "LoadFinish", memberOf(s));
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
BENCHMARK(BM_MsgMgrNotifyKey)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_MsgMgrNotifyLambda)->Arg(1)->Arg(10)->Arg(100);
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
