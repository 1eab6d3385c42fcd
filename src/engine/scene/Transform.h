#pragma once
// Position, rotation and scale of a scene object relative to its parent.

#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/PlacementStamp.h"

namespace lk {

// A transform's place in the world: where its origin is, how it is turned and how large it is.
struct WorldFrame {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};

    Vec3 toWorld(Vec3 local) const;
    // Axes of zero scale map to 0.
    Vec3 toLocal(Vec3 world) const;
};

class Transform : public Component {
    LK_CLASS(Transform, Component)
public:
    Transform() = default;

    Vec3 localPosition() const { return localPosition_; }
    virtual void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        PlacementStamp::bump();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q;
        PlacementStamp::bump();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        PlacementStamp::bump();
    }
    Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::fromEuler(degrees)); }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 lossyScale() const;

    // Position, rotation and scale in the world, worked out in one walk up the parents; take it
    // once when converting several points.
    WorldFrame worldFrame() const;

    // Converts between this transform's local space and world space.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    Transform* parent() const;

    static void describe(TypeBuilder<Transform>& t) {
        t.field("localPosition", &Transform::localPosition_)
            .field("localRotation", &Transform::localRotation_)
            .field("localScale", &Transform::localScale_);
    }

protected:
    // Fields written by a scene reader or a copy move the object as the setters do.
    void onFieldsChanged() override { PlacementStamp::bump(); }

private:
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
};

} // namespace lk
