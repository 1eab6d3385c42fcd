#pragma once
// Copying scene objects (instantiate).
//
// A copy takes the hierarchy, the active flags and every serialized field of every component;
// references that point inside the copied hierarchy are remapped to the copies, references to
// anything else (assets, other objects) are kept. Nothing that is not a serialized field is
// copied — callbacks, caches, run-time state start as a fresh component has them. The copy's
// root is named after the original with "(Clone)" appended. When the copy lands in a loaded
// scene its behaviours are woken and enabled inside the call.

#include "engine/scene/SceneObject.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace lk {

// Thrown when asked to copy nothing (a null original), so the caller learns of it where it
// happened instead of receiving a null copy.
class NothingToInstantiate : public std::invalid_argument {
public:
    explicit NothingToInstantiate(const std::string& what)
        : std::invalid_argument("The object to instantiate is none: " + what) {}
};

// Copies `original` as a new root of the active scene, or as the last child of `parent`,
// keeping the original's local position, rotation and scale.
SceneObject* instantiate(const SceneObject& original, SceneObject* parent = nullptr);
// Copies `original` and places it at a world position and rotation.
SceneObject* instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                         SceneObject* parent = nullptr);

// Copies the object that carries `component` and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* instantiate(const T& component,
                                                        SceneObject* parent = nullptr);

// A copy in no scene (nothing wakes), with the original's name; for building templates.
std::unique_ptr<SceneObject> cloneDetached(const SceneObject& original);

// The component of `copyRoot` that corresponds to `component` of `originalRoot`, by position.
Component* correspondingComponent(const SceneObject& originalRoot, SceneObject& copyRoot,
                                  const Component& component);

template <class T>
requires std::is_base_of_v<Component, T> T* instantiate(const T& component, SceneObject* parent) {
    const SceneObject* owner = component.sceneObject();
    if (owner == nullptr) {
        return nullptr;
    }
    SceneObject* copy = instantiate(*owner, parent);
    return copy ? static_cast<T*>(correspondingComponent(*owner, *copy, component)) : nullptr;
}

} // namespace lk
