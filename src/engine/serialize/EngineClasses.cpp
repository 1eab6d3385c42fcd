#include "engine/serialize/EngineClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/UIRect.h"

namespace lk {

void registerEngineClasses() {
    ClassRegistry& registry = ClassRegistry::instance();
    registry.add<Transform>();
    registry.add<UIRect>();
}

} // namespace lk
