#include "components/ComponentClasses.h"

#include "components/GameObjectIndex.h"
#include "components/PlaySpineAnim.h"
#include "components/ScreenShake.h"
#include "components/ScreenSlide.h"
#include "engine/reflect/ClassRegistry.h"

namespace lumenkite {

void registerComponentClasses() {
    auto& registry = lk::ClassRegistry::instance();
    registry.add<ScreenSlide>();
    registry.add<ScreenShake>();
    registry.add<GameObjectIndex>();
    registry.add<PlaySpineAnim>();
}

} // namespace lumenkite
