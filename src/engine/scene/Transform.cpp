#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

namespace lk {

Transform* Transform::parent() const {
    SceneObject* owner = sceneObject();
    return owner != nullptr && owner->parent() != nullptr ? &owner->parent()->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p != nullptr ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    setLocalPosition(p != nullptr ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p != nullptr ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
    const Transform* p = parent();
    localRotation_ = p != nullptr ? p->rotation().inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p != nullptr ? scale(p->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return position() + rotation().rotate(scale(lossyScale(), local));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 v = rotation().inverse().rotate(world - position());
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

} // namespace lk
