// The system's presentation components for scripts: a shake (ScreenShake) and the tutorial
// spotlights (OutMask, Guide_Circle). Scenes and templates carry them; scripts find them with
// obj:GetComponent('ScreenShake') and drive them.
//
//     base:GetComponent('ScreenShake'):ShakePosition(0.3, 12)   -- or ShakePosition() with its
//     fields mask:GetComponent('OutMask'):SetTarget(bed.uiRect)         -- nil: no hole

#include "components/Guide_Circle.h"
#include "components/OutMask.h"
#include "components/ScreenShake.h"
#include "engine/ui/Graphic.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"

#include <optional>

namespace lumenkite {

void bindComponents(lua_State* L) {
    lua::ClassBinder<ScreenShake>(L, "ScreenShake")
        .base<lk::Behaviour>()
        .field("duration", &ScreenShake::duration)
        .field("strength", &ScreenShake::strength)
        .method("ShakePosition", [](ScreenShake& self, std::optional<float> duration,
                                    std::optional<float> strength) {
            if (duration || strength) {
                self.ShakePosition(duration.value_or(self.duration),
                                   strength.value_or(self.strength));
            } else {
                self.ShakePosition();
            }
        });

    lua::ClassBinder<OutMask>(L, "OutMask")
        .base<lk::MaskableGraphic>()
        .field("CanPierce", &OutMask::CanPierce)
        .method("SetTarget", [](OutMask& self, lk::UIRect* target) { self.SetTarget(target); });

    lua::ClassBinder<Guide_Circle>(L, "Guide_Circle")
        .base<lk::Behaviour>()
        .method("SetTarget", [](Guide_Circle& self, lk::UIRect* target) { self.SetTarget(target); })
        .method("RefreshView", &Guide_Circle::RefreshView);
}

} // namespace lumenkite
