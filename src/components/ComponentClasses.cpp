/*
 * Adds this folder's component types to the engine's shared class registry in one call, which must
 * come before a scene or template that names one of them is loaded.
 */
#include "components/ComponentClasses.h"

#include "components/FPS.h"
#include "components/GameObjectIndex.h"
#include "components/Guide_Circle.h"
#include "components/ImageFit.h"
#include "components/LanguageComponent.h"
#include "components/MaskImage.h"
#include "components/OrderFit.h"
#include "components/OutMask.h"
#include "components/PlaySpineAnim.h"
#include "components/ScreenFit.h"
#include "components/ScreenShake.h"
#include "components/ScreenSlide.h"
#include "engine/reflect/ClassRegistry.h"

namespace lumenkite {

void registerComponentClasses() {
    auto& registry = lk::ClassRegistry::instance();
    // A new component needs its own line here and its include above; the type passed as template
    // argument is all that is given for it.
    registry.add<ScreenSlide>();
    registry.add<ScreenShake>();
    registry.add<GameObjectIndex>();
    registry.add<PlaySpineAnim>();
    registry.add<FPS>();
    registry.add<OutMask>();
    registry.add<MaskImage>();
    registry.add<Guide_Circle>();
    registry.add<ScreenFit>();
    registry.add<ImageFit>();
    registry.add<OrderFit>();
    registry.add<LanguageComponent>();
}

} // namespace lumenkite
