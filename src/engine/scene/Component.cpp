/*
 * Looks up the owning object's transform; null while no object owns the component.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"

namespace lk {

Transform* Component::transform() const {
    return owner_ ? &owner_->transform() : nullptr;
}

} // namespace lk
