/*
 * Works out world positions, rotations and scales from the local values stored in each transform.
 * Nothing is cached: worldFrame walks up to the root and composes the frames on the way down, and
 * the world getters and setters are built on it or on the parent's frame. Each such call therefore
 * costs a walk as long as the object is deep.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

#include <vector>

namespace lk {

Transform* Transform::parent() const {
    SceneObject* owner = sceneObject();
    return owner != nullptr && owner->parent() != nullptr ? &owner->parent()->transform() : nullptr;
}

namespace {

// w need not be looked at: in a unit quaternion with x, y and z at 0 it is 1 or -1, and both mean
// no rotation.
bool isIdentity(const Quat& q) {
    return q.x == 0 && q.y == 0 && q.z == 0;
}

} // namespace

// Most frames (all unrotated UI) skip the quaternion work.
Vec3 WorldFrame::toWorld(Vec3 local) const {
    // Scale, then rotation, then translation; toLocal undoes them in reverse order. With scale 2
    // and position 10, local 2 becomes 14 and back: 14 - 10 = 4, 4 / 2 = 2.
    Vec3 scaled = lk::scale(scale, local);
    return position + (isIdentity(rotation) ? scaled : rotation.rotate(scaled));
}

Vec3 WorldFrame::toLocal(Vec3 world) const {
    Vec3 offset = world - position;
    Vec3 v = isIdentity(rotation) ? offset : rotation.inverse().rotate(offset);
    return {scale.x != 0 ? v.x / scale.x : 0, scale.y != 0 ? v.y / scale.y : 0,
            scale.z != 0 ? v.z / scale.z : 0};
}

WorldFrame Transform::worldFrame() const {
    // The chain from this transform up to its root, then composed from the root down; most
    // hierarchies are shallow enough for the inline array.
    constexpr std::size_t kMaxInline = 32;
    const Transform* chain[kMaxInline];
    std::vector<const Transform*> deep;
    std::size_t n = 0;
    for (const Transform* x = this; x != nullptr; x = x->parent()) {
        if (n < kMaxInline) {
            chain[n] = x;
        } else {
            // On the 33rd transform the 32 inline entries are copied over, so `deep` holds the
            // whole chain and takes the same indices.
            if (deep.empty()) {
                deep.assign(chain, chain + kMaxInline);
            }
            deep.push_back(x);
        }
        ++n;
    }
    WorldFrame f;
    for (std::size_t i = n; i-- > 0;) {
        const Transform* x = n <= kMaxInline ? chain[i] : deep[i];
        // The local position is measured in the parent's frame, so it is applied before this
        // transform's own rotation and scale are folded in. A parent at 10 with scale 2 puts a
        // child at local 3 at 10 + 6 = 16.
        Vec3 offset = lk::scale(f.scale, x->localPosition_);
        // Most UI is unrotated: skip the quaternion work then.
        f.position = f.position + (isIdentity(f.rotation) ? offset : f.rotation.rotate(offset));
        if (!isIdentity(x->localRotation_)) {
            f.rotation = f.rotation * x->localRotation_;
        }
        f.scale = lk::scale(f.scale, x->localScale_);
    }
    return f;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p != nullptr ? p->transformPoint(localPosition_) : localPosition_;
}

// Goes through the virtual setLocalPosition, so a UI rectangle updates its anchored position too.
void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    setLocalPosition(p != nullptr ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    return worldFrame().rotation;
}

void Transform::setRotation(Quat world) {
    const Transform* p = parent();
    // The parent's inverse must stand on the left, because worldFrame multiplies parent * local.
    setLocalRotation(p != nullptr ? p->rotation().inverse() * world : world);
}

Vec3 Transform::lossyScale() const {
    return worldFrame().scale;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return worldFrame().toWorld(local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return worldFrame().toLocal(world);
}

} // namespace lk
