// The script host's calls against their limits:
//
// - LuaMgr::Update (the host's per-frame call into the script's global Update) against a bare
//   lua_pcall of the same function from a registry reference;
// - LuaMgr.MsgNotify with one Lua subscriber, and LuaMgr.LoadAsset of a text asset the back-end
//   already holds, each called from a Lua loop, against a raw lua_CFunction doing the same work
//   (read the arguments, build the argument array / ask the resource manager, push the result);
// - Lua coroutines started with lk.StartCoroutine, each resumed once per frame by the frame loop
//   (one whole frame per iteration), against a bare loop of lua_resume over as many Lua threads
//   that each yield at once. Compare items (coroutine steps) per second.
//
// The Lua-loop benchmarks make 100 calls per iteration; compare items per second.

#include "MemoryScriptHost.h"
#include "engine/assets/TextAsset.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "events/MsgMgr.h"
#include "resources/ResMgr.h"
#include "resources/loaders/InstancingLoader.h"
#include "script/LuaMgr.h"
#include "script/bridge/LuaMsgValue.h"
#include "script/bridge/LuaObjects.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lumenkite;

constexpr int kCallsPerIteration = 100;

using bench::MemoryLoader;

const char* kEntry = R"(
    local frames = 0
    function Update() frames = frames + 1 end
    hits = 0
    LuaMgr.MsgRegist('Battle', 'Hit', function(args) hits = hits + args[1] end)
    local params = {1, 'Goblin'}
    function notifyLoop(n, notify)
        for i = 1, n do notify('Battle', 'Hit', params) end
    end
    function startSpinners(n)
        for i = 1, n do
            lk.StartCoroutine(function() while true do coroutine.yield() end end)
        end
    end
    function spinner() while true do coroutine.yield() end end
    function loadLoop(n, load)
        local a
        for i = 1, n do a = load('txt', 'Assets/AssetBundle/a.json') end
        return a
    end
)";

// A host with the entry script above, on a simulated player.
class Host {
public:
    Host()
        : logs(lk::log::Capture::Echo::Mute), player(std::make_unique<lk::SimulatedClock>(0.02)) {
        MsgMgr::ResetForTesting();
        ResMgr::ResetForTesting();
        LuaMgr::ResetForTesting();
        auto loader = std::make_unique<MemoryLoader>();
        loader->assets["Assets/LuaScripts/MainLogic.lua"] =
            std::make_shared<lk::TextAsset>("Assets/LuaScripts/MainLogic.lua", kEntry);
        loader->assets["Assets/AssetBundle/a.json"] =
            std::make_shared<lk::TextAsset>("Assets/AssetBundle/a.json", "[1, 2, 3]");
        ResMgr::Instance()->mResLoader = std::move(loader);
        LuaMgr::Instance()->Init();
    }
    ~Host() {
        LuaMgr::Instance()->Dispose();
        LuaMgr::ResetForTesting();
        MsgMgr::Instance()->Dispose();
    }
    lua_State* L() const { return LuaMgr::Instance()->mLuaenv->state(); }

    lk::log::Capture logs;
    lk::Player player;
};

void BM_LuaMgrUpdate(benchmark::State& state) {
    Host host;
    LuaMgr& lua = *LuaMgr::Instance();
    for (auto _ : state) {
        lua.Update();
    }
}
BENCHMARK(BM_LuaMgrUpdate);

void BM_BarePcallUpdate(benchmark::State& state) {
    Host host;
    lua_State* L = host.L();
    lua_getglobal(L, "Update");
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
}
BENCHMARK(BM_BarePcallUpdate);

// What LuaMgr.MsgNotify does, written straight on the Lua API.
int rawMsgNotify(lua_State* L) {
    std::string evt = luaL_checkstring(L, 1);
    std::string evtType = luaL_checkstring(L, 2);
    luaL_checktype(L, 3, LUA_TTABLE);
    MsgParams params;
    lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, 3));
    params.reserve(static_cast<std::size_t>(n));
    for (lua_Integer k = 1; k <= n; ++k) {
        lua_rawgeti(L, 3, k);
        int isInteger = 0;
        lua_Integer i = lua_tointegerx(L, -1, &isInteger);
        if (isInteger) {
            params.emplace_back(static_cast<std::int64_t>(i));
        } else if (lua_type(L, -1) == LUA_TNUMBER) {
            params.emplace_back(static_cast<double>(lua_tonumber(L, -1)));
        } else {
            params.emplace_back(std::string(luaL_checkstring(L, -1)));
        }
        lua_pop(L, 1);
    }
    MsgMgr::Instance()->Notify(evt, evtType, &params);
    return 0;
}

// What LuaMgr.LoadAsset('txt', path) does, written straight on the Lua API.
int rawLoadAsset(lua_State* L) {
    std::string type = luaL_checkstring(L, 1);
    std::string path = luaL_checkstring(L, 2);
    std::shared_ptr<lk::Asset> asset;
    if (type == "txt") {
        asset = ResMgr::Instance()->LoadAsset<lk::TextAsset>(path);
    }
    lua::pushAsset(L, std::move(asset));
    return 1;
}

// Calls the global `loop` with the given entry point, kCallsPerIteration times per iteration.
void runLoop(benchmark::State& state, const char* loop, bool raw, lua_CFunction rawEntry,
             const char* bridged) {
    Host host;
    lua_State* L = host.L();
    for (auto _ : state) {
        lua_getglobal(L, loop);
        lua_pushinteger(L, kCallsPerIteration);
        if (raw) {
            lua_pushcfunction(L, rawEntry);
        } else {
            lua_getglobal(L, "LuaMgr");
            lua_getfield(L, -1, bridged);
            lua_remove(L, -2);
        }
        if (lua_pcall(L, 2, 0, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}

void BM_LuaMsgNotify(benchmark::State& state) {
    runLoop(state, "notifyLoop", false, nullptr, "MsgNotify");
}
BENCHMARK(BM_LuaMsgNotify);

void BM_RawMsgNotify(benchmark::State& state) {
    runLoop(state, "notifyLoop", true, &rawMsgNotify, nullptr);
}
BENCHMARK(BM_RawMsgNotify);

void BM_LuaLoadAssetCached(benchmark::State& state) {
    runLoop(state, "loadLoop", false, nullptr, "LoadAsset");
}
BENCHMARK(BM_LuaLoadAssetCached);

void BM_RawLoadAssetCached(benchmark::State& state) {
    runLoop(state, "loadLoop", true, &rawLoadAsset, nullptr);
}
BENCHMARK(BM_RawLoadAssetCached);

void BM_LuaCoroutineFrame(benchmark::State& state) {
    Host host;
    lua_State* L = host.L();
    lua_getglobal(L, "startSpinners");
    lua_pushinteger(L, state.range(0));
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
        state.SkipWithError(lua_tostring(L, -1));
        return;
    }
    for (auto _ : state) {
        host.player.step();
    }
    if (host.player.tasks().count() != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("a coroutine ended");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LuaCoroutineFrame)->Arg(100)->Arg(1000);

void BM_BareResumeYield(benchmark::State& state) {
    Host host;
    lua_State* L = host.L();
    std::vector<lua_State*> threads;
    int top = lua_gettop(L);
    lua_checkstack(L, static_cast<int>(state.range(0)));
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        lua_State* co = lua_newthread(L); // kept on L's stack
        lua_getglobal(co, "spinner");
        threads.push_back(co);
    }
    for (auto _ : state) {
        for (lua_State* co : threads) {
            int nresults = 0;
            if (lua_resume(co, L, 0, &nresults) != LUA_YIELD) {
                state.SkipWithError("a coroutine did not yield");
                return;
            }
            lua_pop(co, nresults);
        }
    }
    lua_settop(L, top);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareResumeYield)->Arg(100)->Arg(1000);

} // namespace
