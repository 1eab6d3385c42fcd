// Lua coroutines as the engine's stepped tasks:
//
//     lk.StartCoroutine(function()
//         coroutine.yield(lk.WaitForSeconds(1))  -- one second of game time
//         coroutine.yield(lk.WaitForFrames(2))   -- two frames
//         coroutine.yield(lk.WaitUntil(function() return ready end))
//         coroutine.yield()                      -- the next frame (a number: that many seconds)
//     end, owner)
//
// The function runs at once up to its first yield, then from the frame loop. With an owner (a
// behaviour: any component but a transform) the coroutine is one of the owner's engine tasks:
// it stops when the owner's object is deactivated or the owner destroyed, not when the owner is
// merely disabled. An error inside it is logged with its traceback and ends it (nobody waits
// for it).

#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/Behaviour.h"
#include "engine/task/Task.h"
#include "script/bridge/LuaBinding.h"
#include "script/bridge/LuaWatchdog.h"
#include "script/bridge/ScriptErrors.h"
#include "script/wrap/ScriptApi.h"
#include "script/wrap/ScriptValues.h"

#include <functional>
#include <memory>
#include <stdexcept>

namespace lumenkite {

namespace {

// The Lua thread of one coroutine, kept alive by a reference from the registry.
class ScriptThread {
public:
    ScriptThread(lua_State* L, int index)
        : ref_(L, index), core_(lua::envOf(L)->self.lock()), thread_(lua_tothread(L, index)) {}
    // The thread, or null when its environment is closed. The reference keeps the thread (and
    // so the pointer) alive while the state is open.
    lua_State* thread() const { return core_->closing ? nullptr : thread_; }

private:
    lua::LuaRef ref_;
    std::shared_ptr<lua::EnvCore> core_; // outlives the state, as every reference's does
    lua_State* thread_;
};

// What the coroutine asked for at its yield; the values are popped.
std::optional<ScriptWait> waitOf(lua_State* co, int nresults) {
    if (nresults == 0 || lua_isnil(co, -nresults)) {
        lua_pop(co, nresults);
        return ScriptWait{};
    }
    int at = lua_gettop(co) - nresults + 1;
    std::optional<ScriptWait> wait;
    if (lua_type(co, at) == LUA_TNUMBER) {
        wait = ScriptWait{ScriptWait::Kind::Seconds, lua_tonumber(co, at), {}, {}};
    } else {
        try {
            wait = lua::getArgument<ScriptWait>(co, at);
        } catch (const std::exception&) {
            lk::log::error("A Lua coroutine yielded a {}: yield nil, a number of seconds or a "
                           "wait (lk.WaitForSeconds, lk.WaitForFrames, lk.WaitUntil)",
                           luaL_typename(co, at));
        }
    }
    lua_pop(co, nresults);
    return wait;
}

// What the frame loop does next for a coroutine.
struct Step {
    enum class Kind { Done, Frames, Seconds, Until };
    Kind kind = Kind::Done;
    double amount = 0;
    std::function<bool()> until;
};

// Runs the coroutine up to its next yield or its end. A failing wait condition sets `failed`.
Step resumeOnce(const ScriptThread& script, const std::shared_ptr<bool>& failed) {
    lua_State* co = script.thread();
    if (co == nullptr) {
        return {};
    }
    int nresults = 0;
    int status = LUA_OK;
    {
        lua::ScriptCallScope call(co);
        status = lua_resume(co, nullptr, 0, &nresults);
    }
    if (status == LUA_YIELD && nresults == 0) {
        return {Step::Kind::Frames, 1, {}}; // a bare yield: the next frame
    }
    if (status == LUA_OK) {
        return {};
    }
    if (status != LUA_YIELD) {
        const char* message = lua_tostring(co, -1);
        luaL_traceback(co, co, message ? message : "(error object is not a string)", 0);
        lua::ScriptErrors::get().report("Lua coroutine failed", lua_tostring(co, -1));
        lua_settop(co, 0);
        return {};
    }
    std::optional<ScriptWait> wait = waitOf(co, nresults);
    if (!wait) {
        return {};
    }
    Step step;
    step.amount = wait->amount;
    switch (wait->kind) {
    case ScriptWait::Kind::Frames:
        step.kind = Step::Kind::Frames;
        break;
    case ScriptWait::Kind::Seconds:
        step.kind = Step::Kind::Seconds;
        break;
    case ScriptWait::Kind::Until:
        step.kind = Step::Kind::Until;
        if (wait->done) {
            step.until = wait->done;
            break;
        }
        step.until = [failed, condition = wait->condition] {
            bool met = false;
            if (!condition.callFor(met)) {
                *failed = true;
            }
            return met || *failed;
        };
        break;
    }
    return step;
}

// The awaits are named locals: GCC 12 mishandles temporaries with destructors inside co_await
// operands in loops.
lk::Task runCoroutine(std::shared_ptr<ScriptThread> script) {
    auto failed = std::make_shared<bool>(false);
    lk::WaitAwaiter frame = lk::nextFrame(); // the same wait every frame: made once
    for (;;) {
        Step step = resumeOnce(*script, failed);
        if (step.kind == Step::Kind::Done) {
            co_return;
        }
        if (step.kind == Step::Kind::Frames) {
            for (double n = 0; n < step.amount; ++n) {
                co_await frame;
            }
        } else if (step.kind == Step::Kind::Seconds) {
            lk::WaitAwaiter seconds = lk::waitSeconds(step.amount);
            co_await seconds;
        } else {
            lk::UntilAwaiter until = lk::waitUntil(std::move(step.until));
            co_await until;
            if (*failed) {
                co_return;
            }
        }
    }
}

int startCoroutine(lua_State* L) {
    return lua::protect(L, [L] {
        if (!lua_isfunction(L, 1)) {
            throw std::invalid_argument(
                "lk.StartCoroutine: bad argument #1: function expected, got " +
                lua::typeNameAt(L, 1));
        }
        lk::Behaviour* owner = nullptr;
        if (!lua_isnoneornil(L, 2)) {
            owner = lua::getArgument<lk::Behaviour*>(L, 2);
            if (owner == nullptr) {
                throw std::invalid_argument("lk.StartCoroutine: the owner is destroyed");
            }
        }
        lua_State* co = lua_newthread(L);
        lua_pushvalue(L, 1);
        lua_xmove(L, co, 1);
        auto script = std::make_shared<ScriptThread>(L, -1);
        lua_pop(L, 1);
        lk::TaskHandle handle =
            owner ? owner->startTask(runCoroutine(script))
                  : lk::Player::get().startTask(runCoroutine(script), "Lua coroutine");
        lua::pushValue(L, handle);
        return 1;
    });
}

} // namespace

void bindCoroutines(lua_State* L) {
    lua::ClassBinder<ScriptWait>(L, "lk.Wait").getter("seconds", [](const ScriptWait& w) {
        return w.kind == ScriptWait::Kind::Seconds ? w.amount : 0.0;
    });
    lua::TableBinder(L, "lk")
        // The coroutine's task handle (0 when an owner that is not active refused it).
        .raw("StartCoroutine", &startCoroutine)
        .function("StopCoroutine",
                  [](lk::TaskHandle handle) { lk::Player::get().tasks().stop(handle); })
        .function("IsCoroutineRunning",
                  [](lk::TaskHandle handle) { return lk::Player::get().tasks().isRunning(handle); })
        .function("WaitForSeconds",
                  [](double seconds) {
                      return ScriptWait{ScriptWait::Kind::Seconds, seconds, {}, {}};
                  })
        .function(
            "WaitForFrames",
            [](int frames) {
                return ScriptWait{ScriptWait::Kind::Frames, static_cast<double>(frames), {}, {}};
            })
        .function("WaitUntil", [](lua::LuaFunction condition) {
            if (!condition) {
                throw std::invalid_argument("lk.WaitUntil: the condition must be a function");
            }
            return ScriptWait{ScriptWait::Kind::Until, 0, condition, {}};
        });
}

} // namespace lumenkite
