/*
 * Copies a scene object with everything below it in two passes: cloneTree builds the objects and
 * components and records each original beside its copy, then copyValues fills in the fields.
 * References can be remapped only once every copy exists, hence the order. The copy belongs to no
 * scene until placeDetached puts it under its parent or among the roots, so names and positions
 * are set before that. correspondingComponent later finds a component's counterpart by its
 * position in the tree.
 */
#include "engine/scene/Instantiate.h"

#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/reflect/CopyFields.h"
#include "engine/scene/Scene.h"
#include "engine/scene/UIRect.h"

namespace lk {

class ObjectCopier {
public:
    // First pass: the same tree of objects and components, no field values yet.
    std::unique_ptr<SceneObject> cloneTree(const SceneObject& src) {
        auto copy = std::make_unique<SceneObject>(src.name(), src.uiRect() != nullptr);
        copy->activeSelf_ = src.activeSelf_;
        remap_.add(src, *copy);
        // The constructor has already made the first component, so it is paired with the
        // original's and not created again; the loop below therefore starts at 1.
        pairs_.push_back({src.components_[0].get(), copy->components_[0].get()});
        remap_.add(*src.components_[0], *copy->components_[0]);
        for (std::size_t i = 1; i < src.components_.size(); ++i) {
            const Component& c = *src.components_[i];
            const RecordDesc& cls = c.classDesc();
            if (cls.create == nullptr) {
                log::error("Copy of '{}' leaves out its {}: the class cannot be created",
                           src.path(), cls.name);
                continue;
            }
            std::unique_ptr<Component> made(static_cast<Component*>(cls.create()));
            // The owner is set directly, because the component is put into the list by hand and
            // not through the object's own methods.
            made->owner_ = copy.get();
            remap_.add(c, *made);
            pairs_.push_back({&c, made.get()});
            copy->components_.push_back(std::move(made));
        }
        for (const auto& child : src.children_) {
            // Recursion shares the one remap and pair list, so a reference from one branch to
            // another is also redirected to the copy.
            std::unique_ptr<SceneObject> childCopy = cloneTree(*child);
            childCopy->parent_ = copy.get();
            copy->children_.push_back(std::move(childCopy));
        }
        return copy;
    }

    // Second pass: field values, with references into the tree remapped.
    void copyValues() {
        for (auto [from, to] : pairs_) {
            copyFields(from->classDesc(), *to, *from, &remap_);
            // The enabled flag is not among the fields Behaviour describes, so copyFields does not
            // carry it over.
            if (auto* fromB = dynamic_cast<const Behaviour*>(from)) {
                static_cast<Behaviour*>(to)->enabled_ = fromB->enabled_;
            }
        }
        // A separate loop, so that a component rebuilding its derived state finds the values of
        // all the others already in place.
        for (auto [from, to] : pairs_) {
            to->onFieldsChanged();
        }
    }

private:
    RefRemap remap_;
    // Plain pointers into both trees, so both must stay alive until copyValues has run.
    std::vector<std::pair<const Component*, Component*>> pairs_;
};

std::unique_ptr<SceneObject> cloneDetached(const SceneObject& original) {
    ObjectCopier copier;
    std::unique_ptr<SceneObject> copy = copier.cloneTree(original);
    copier.copyValues();
    return copy;
}

SceneObject* instantiate(const SceneObject& original, SceneObject* parent) {
    std::unique_ptr<SceneObject> copy = cloneDetached(original);
    copy->setName(original.name() + "(Clone)");
    return SceneObject::placeDetached(std::move(copy), parent);
}

SceneObject* instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                         SceneObject* parent) {
    std::unique_ptr<SceneObject> copy = cloneDetached(original);
    copy->setName(original.name() + "(Clone)");
    // Set before placing, so the behaviours wake with the copy where it belongs.
    Transform* parentTransform = parent != nullptr ? &parent->transform() : nullptr;
    if (parentTransform != nullptr) {
        // The request is in world space, but a transform stores values relative to its parent.
        // With a parent turned 30 degrees and a requested 90 degrees about the same axis, the
        // local rotation becomes 60. The scale stays that of the original.
        copy->transform().setLocalPosition(parentTransform->inverseTransformPoint(position));
        copy->transform().setLocalRotation(parentTransform->rotation().inverse() * rotation);
    } else {
        copy->transform().setLocalPosition(position);
        copy->transform().setLocalRotation(rotation);
    }
    return SceneObject::placeDetached(std::move(copy), parent);
}

Component* correspondingComponent(const SceneObject& originalRoot, SceneObject& copyRoot,
                                  const Component& component) {
    // Walk both trees in step until the component's object is reached.
    const SceneObject* target = component.sceneObject();
    // Sibling indices from the component's object up to the root, so the deepest comes first. For
    // child 0 of the root's child 2 the route is {0, 2}, and the walk down reads it backwards: 2,
    // then 0.
    std::vector<std::size_t> route;
    for (const SceneObject* o = target; o != &originalRoot; o = o->parent()) {
        // Reached when the component has no object or lies outside the original tree.
        if (o == nullptr) {
            return nullptr;
        }
        route.push_back(o->siblingIndex());
    }
    SceneObject* at = &copyRoot;
    for (auto it = route.rbegin(); it != route.rend(); ++it) {
        at = at->child(*it);
        if (at == nullptr) {
            return nullptr;
        }
    }
    const auto& originals = target->components();
    for (std::size_t i = 0; i < originals.size(); ++i) {
        if (originals[i].get() == &component) {
            // Matched by index in the component list, which gives the right one even when an
            // object carries several of the same class.
            return i < at->components().size() ? at->components()[i].get() : nullptr;
        }
    }
    return nullptr;
}

} // namespace lk
