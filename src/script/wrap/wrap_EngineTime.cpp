// Game time for scripts: lk.Time (deltaTime, time, timeScale, frameCount …) of the running
// player.

#include "engine/player/Player.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"

namespace lumenkite {

namespace {
// Publishes the running player's clock as the table lk.Time. The accessors go through time(),
// which asks the Player for its clock on each call, so no pointer to it is kept from the moment of
// binding. It returns a reference, which lets the timeScale setter change the player's own clock;
// the other entries can only be read.
lk::Time& time() {
    return lk::Player::get().time();
}
} // namespace

void bindEngineTime(lua_State* L) {
    lua::TableBinder(L, "lk.Time")
        .getter("deltaTime", [] { return time().deltaTime(); })
        .getter("time", [] { return time().time(); })
        .getter("unscaledDeltaTime", [] { return time().unscaledDeltaTime(); })
        .getter("unscaledTime", [] { return time().unscaledTime(); })
        .getter("realtimeSinceStartup", [] { return time().realtimeSinceStartup(); })
        .getter("frameCount", [] { return time().frameCount(); })
        .getter("fixedDeltaTime", [] { return time().fixedDeltaTime(); })
        .property(
            "timeScale", [] { return time().timeScale(); },
            [](float scale) { time().setTimeScale(scale); });
}

} // namespace lumenkite
