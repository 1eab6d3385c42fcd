/*
 * Adds both classes to the shared class registry, which has to happen before records of them are
 * read.
 */
#include "resources/ResourceClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "resources/ABSetting.h"
#include "resources/Manifest.h"

namespace lumenkite {

void registerResourceClasses() {
    auto& registry = lk::ClassRegistry::instance();
    registry.add<Manifest>();
    registry.add<ABSetting>();
}

} // namespace lumenkite
