/*
 * Fills the process-wide class registry with the component classes a scene can name. Six classes
 * are added directly, and the resource, component, UI, update and editor areas each add their own
 * through a function, so a new class in those areas needs no change here.
 */
#include "core/SystemClasses.h"

#include "analytics/AFManager.h"
#include "analytics/SDKSrc.h"
#include "components/ComponentClasses.h"
#include "core/GameMainLogic.h"
#include "core/MonoBridge.h"
#include "core/ProjectSetting.h"
#include "core/SplashScene.h"
#include "editor/EditorClasses.h"
#include "engine/reflect/ClassRegistry.h"
#include "resources/ResourceClasses.h"
#include "ui/UIClasses.h"
#include "update/UpdateClasses.h"

namespace lumenkite {

void registerSystemClasses() {
    auto& registry = lk::ClassRegistry::instance();
    registry.add<SplashScene>();
    registry.add<ProjectSetting>();
    registry.add<GameMainLogic>();
    registry.add<MonoBridge>();
    registry.add<SDKSrc>();
    registry.add<AFManager>();
    registerResourceClasses();
    registerComponentClasses();
    registerUIClasses();
    registerUpdateClasses();
    registerEditorClasses();
}

} // namespace lumenkite
