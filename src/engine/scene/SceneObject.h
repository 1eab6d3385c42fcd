#pragma once
// A node of a scene: a name, an active flag, a transform, ordered children and components.
//
// A scene object belongs to a scene (or to nothing, as the objects inside a template do). Its
// behaviours come to life only while it is active in a loaded scene. Parents own their children
// and scenes own their root objects; everything else refers to objects through Handle<T>.

#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

class Scene;
class UIRect;

class SceneObject final : public Object {
    LK_CLASS(SceneObject, Object)
public:
    // A detached object: in no scene, never alive until placed in one (see Scene::adopt).
    explicit SceneObject(std::string name = "SceneObject", bool uiRect = false);
    ~SceneObject() override;

    // A new root object in the active scene of the running player.
    static SceneObject* create(std::string name = "SceneObject", bool uiRect = false);
    // Places a detached object as the last child of `parent`, or as a root of the active scene
    // when `parent` is null; it comes alive there when the scene is loaded.
    static SceneObject* placeDetached(std::unique_ptr<SceneObject> object, SceneObject* parent);
    // Takes a detached object as the last child; this is how detached trees (templates) are
    // built. Under a live object the child comes alive at once.
    SceneObject* adoptChild(std::unique_ptr<SceneObject> child);

    Transform& transform() const { return *transform_; }
    // The transform as a UI rectangle, or null when this is not a UI object.
    UIRect* uiRect() const;
    // Replaces a plain transform by a UI rectangle, keeping the local position.
    UIRect& makeUIRect();

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Scene* scene() const { return scene_; }
    SceneObject* parent() const { return parent_; }
    // Moves this object under `parent` (null: to the root of its scene). With
    // `worldPositionStays` the world position, rotation and scale are kept.
    void setParent(SceneObject* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t index) const;
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    SceneObject* root();

    // A descendant by relative path ("Panel/Bottom/Btn"), inactive ones included.
    SceneObject* findChild(std::string_view path) const;
    // The first active object named `nameOrPath` (a path when it contains '/') in the loaded
    // scenes of the running player.
    static SceneObject* find(std::string_view nameOrPath);
    // The names from the root down to this object, joined by '/'.
    std::string path() const;

    template <class T>
    T* addComponent() {
        return static_cast<T*>(addComponent(classOf<T>()));
    }
    // Adds a component of class `cls`; null (with an error logged) when the class cannot be
    // created or is not a component.
    Component* addComponent(const RecordDesc& cls);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                out.push_back(typed);
            }
        }
        return out;
    }
    // Depth-first, this object first; inactive objects only with `includeInactive`.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && scene_ != nullptr) {
            return nullptr;
        }
        if (T* mine = getComponent<T>()) {
            return mine;
        }
        for (const auto& c : children_) {
            if (T* found = c->getComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && scene_ != nullptr) {
            return;
        }
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                out.push_back(typed);
            }
        }
        for (const auto& c : children_) {
            c->getComponentsInChildren(out, includeInactive);
        }
    }
    // This object first, then its parents.
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
            if (T* found = o->getComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    static void describe(TypeBuilder<SceneObject>&) {}

private:
    friend class Scene;
    friend class SceneManager;
    friend class Player;
    friend class ObjectCopier;
    friend class SceneFileReader;

    std::unique_ptr<SceneObject> detachFromOwner();
    void attachTo(Scene* scene, SceneObject* parent, std::unique_ptr<SceneObject> self,
                  std::size_t index);
    void setSceneRecursive(Scene* scene);
    // Brings the cached active-in-hierarchy state and the behaviours' states up to date.
    void refreshActive();
    void removeComponent(Component& component);

    Transform* transform_ = nullptr;
    UIRect* uiRect_ = nullptr; // transform_ when it is a UI rectangle; asked for on every layout
    std::vector<std::unique_ptr<Component>> components_; // [0] is the transform
    std::vector<std::unique_ptr<SceneObject>> children_;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

template <class T>
T* Component::getComponent() const {
    return owner_ ? owner_->getComponent<T>() : nullptr;
}

} // namespace lk
