/*
 * Adds UI and then UIView, which derives from it, to the shared class registry.
 */
#include "ui/UIClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "ui/UI.h"
#include "ui/UIView.h"

namespace lumenkite {

void registerUIClasses() {
    auto& registry = lk::ClassRegistry::instance();
    registry.add<UI>();
    registry.add<UIView>();
}

} // namespace lumenkite
