/*
 * Adds two component types to the shared class registry, where they can be looked up by name.
 */
#include "update/UpdateClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "update/ABUpdater.h"
#include "update/AssetUpdater.h"

namespace lumenkite {

void registerUpdateClasses() {
    lk::ClassRegistry::instance().add<ABUpdater>();
    lk::ClassRegistry::instance().add<AssetUpdaterInstance>();
}

} // namespace lumenkite
