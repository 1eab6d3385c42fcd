/*
 * Keeps each collider in one flat list from construction to destruction and decides whether it
 * counts for ray casts; the index stored in the collider lets it leave without a search.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/ColliderRegistry.h"
#include "engine/scene/SceneObject.h"

namespace lk {

Collider::Collider() {
    ColliderRegistry::add(*this);
}

Collider::~Collider() {
    ColliderRegistry::remove(*this);
}

bool Collider::takesPart() const {
    const SceneObject* owner = sceneObject();
    return enabled() && !isDestroying() && owner != nullptr && owner->activeInHierarchy() &&
           !owner->isDestroying();
}

std::vector<Collider*>& ColliderRegistry::colliders() {
    static std::vector<Collider*> list;
    return list;
}

void ColliderRegistry::add(Collider& collider) {
    auto& list = colliders();
    collider.registryIndex_ = list.size();
    list.push_back(&collider);
}

void ColliderRegistry::remove(Collider& collider) {
    auto& list = colliders();
    Collider* last = list.back();
    // With A, B, C, D, removing B puts D at index 1 and leaves A, D, C; the last one merely
    // overwrites itself.
    list[collider.registryIndex_] = last;
    last->registryIndex_ = collider.registryIndex_;
    list.pop_back();
}

} // namespace lk
