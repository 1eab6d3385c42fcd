#include "update/UpdateClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "update/ABUpdater.h"

namespace lumenkite {

void registerUpdateClasses() {
    lk::ClassRegistry::instance().add<ABUpdater>();
}

} // namespace lumenkite
