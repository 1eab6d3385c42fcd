/*
 * Puts the engine's component, material, UI, animation and skeletal classes into the shared
 * ClassRegistry, where scene and template reading looks up a type by the name written in the file.
 */
#include "engine/serialize/EngineClasses.h"

#include "engine/animation/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/UIRect.h"
#include "engine/skeletal/SkeletonAnimation.h"
#include "engine/skeletal/SkeletonData.h"
#include "engine/skeletal/SkeletonUIGraphic.h"
#include "engine/ui/UiClasses.h"

namespace lk {

void registerEngineClasses() {
    ClassRegistry& registry = ClassRegistry::instance();
    // SceneFileReader resolves Transform and UIRect without the registry; another component type
    // that is absent here and from registerUiClasses, and not added elsewhere, is reported as
    // unknown and left out.
    registry.add<Transform>();
    registry.add<UIRect>();
    registry.add<Camera>();
    registry.add<BoxCollider>();
    registry.add<LineRenderer>();
    registry.add<ParticleRenderer>();
    registry.add<TrailRenderer>();
    registry.add<Material>();
    registerUiClasses(registry);
    registry.add<SkeletonData>();
    registry.add<SkeletonAnimation>();
    registry.add<SkeletonUIGraphic>();
    registry.add<Animation>();
}

} // namespace lk
