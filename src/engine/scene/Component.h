#pragma once
// A part of a scene object: its transform, behaviours, renderers, colliders …

#include "engine/reflect/TypeOf.h"

namespace lk {

class SceneObject;
class Transform;

class Component : public Object {
    LK_CLASS(Component, Object)
public:
    Component() = default;

    SceneObject* sceneObject() const { return owner_; }
    Transform* transform() const;

    template <class T>
    T* getComponent() const;

protected:
    // Called after the component's fields were set by a file reader or a copy, so that derived
    // state (caches, layout) can be rebuilt from them.
    virtual void onFieldsChanged() {}

private:
    friend class SceneObject;
    friend class SceneFileReader;
    friend class ObjectCopier;
    SceneObject* owner_ = nullptr;
};

} // namespace lk
