// The engine's object model for scripts: lk.Object, lk.SceneObject, lk.Component, lk.Behaviour,
// lk.Transform.

#include "engine/player/Player.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/UIRect.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"

namespace lumenkite {

namespace {

// A component class by its registered name ("Image", "LanguageComponent").
const lk::RecordDesc& componentClass(const std::string& name) {
    // find returns null for an unregistered name, so that is tested before derivesFrom. A
    // registered class that is not a component is refused with the same message, and callers can
    // use the returned reference without checking it.
    const lk::RecordDesc* cls = lk::ClassRegistry::instance().find(name);
    if (cls == nullptr || !cls->derivesFrom(lk::Component::staticClass())) {
        throw std::invalid_argument("'" + name + "' is not a component class");
    }
    return *cls;
}

// The components of `cls` on `o` (and its descendants with `inChildren`).
std::vector<lk::Component*> componentsOf(const lk::SceneObject& o, const lk::RecordDesc& cls,
                                         bool inChildren, bool includeInactive) {
    // Candidates are gathered without regard to class and filtered at the end, so both ways of
    // searching share one class test.
    std::vector<lk::Component*> all;
    if (inChildren) {
        // includeInactive matters only in this branch. The object's own components are listed
        // whether it is active or not.
        o.getComponentsInChildren(all, includeInactive);
    } else {
        for (const auto& c : o.components()) {
            // The pointers are borrowed; the scene object keeps its own hold on the components.
            all.push_back(c.get());
        }
    }
    // Tests the runtime class, so components of derived classes stay in the list. erase_if keeps
    // the remaining order, which is what makes firstOf return the earliest match.
    std::erase_if(all, [&cls](lk::Component* c) { return !c->classDesc().derivesFrom(cls); });
    return all;
}

// A null result means that nothing was found. The list is built in full before its front is taken.
lk::Component* firstOf(std::vector<lk::Component*> found) {
    return found.empty() ? nullptr : found.front();
}

// Registered with raw, so it inspects stack slot 1 itself through isNullAt instead of receiving a
// converted object, and leaves one boolean as its result.
int isNull(lua_State* L) {
    lua_pushboolean(L, lua::isNullAt(L, 1) ? 1 : 0);
    return 1;
}

} // namespace

// Binds each base ahead of the classes that name it: Object, then SceneObject and Component, then
// Behaviour and Transform. Across the component lookups an unknown class name throws from
// componentClass, while a valid class with no match gives null or an empty list, so a misspelt
// name is not mistaken for a missing component.
void bindEngineObjects(lua_State* L) {
    lua::ClassBinder<lk::Object>(L, "lk.Object")
        .property("name", &lk::Object::name,
                  [](lk::Object& o, std::string name) { o.setName(std::move(name)); })
        .getter("instanceId", [](const lk::Object& o) { return o.id(); })
        // True for nil and for an object the engine has destroyed.
        .raw("IsNull", &isNull)
        // At the end of the frame (or after `delay` seconds); nil and destroyed objects are
        // ignored.
        .function(
            "Destroy",
            [](lk::Object* o, std::optional<float> delay) { lk::destroy(o, delay.value_or(0.0f)); })
        .function("DestroyImmediate", [](lk::Object* o) { lk::destroyImmediate(o); });

    lua::ClassBinder<lk::SceneObject>(L, "lk.SceneObject")
        .base<lk::Object>()
        .function("new",
                  [](std::optional<std::string> name) {
                      return lk::SceneObject::create(name.value_or("SceneObject"));
                  })
        .function("Find", [](const std::string& path) { return lk::SceneObject::find(path); })
        .getter("transform", [](const lk::SceneObject& o) { return &o.transform(); })
        .getter("activeSelf", &lk::SceneObject::activeSelf)
        .getter("activeInHierarchy", &lk::SceneObject::activeInHierarchy)
        .method("SetActive", &lk::SceneObject::setActive)
        .getter("parent", &lk::SceneObject::parent)
        .method("SetParent",
                [](lk::SceneObject& o, lk::SceneObject* parent, std::optional<bool> stays) {
                    // An omitted third argument is passed as true. The parent may be null and is
                    // handed on as it is.
                    o.setParent(parent, stays.value_or(true));
                })
        .getter("childCount", [](const lk::SceneObject& o) { return o.childCount(); })
        .method("GetChild",
                [](const lk::SceneObject& o, std::size_t index) {
                    // An index past the end gives null instead of reaching child(): with two
                    // children, 0 and 1 are valid and 2 gives null.
                    return index < o.childCount() ? o.child(index) : nullptr;
                })
        .method("FindChild",
                [](const lk::SceneObject& o, const std::string& path) { return o.findChild(path); })
        .getter("path", &lk::SceneObject::path)
        .method("GetComponent",
                [](const lk::SceneObject& o, const std::string& className) -> lk::Component* {
                    // Resolved once before the loop, so a bad name throws even on an object that
                    // has no components.
                    const lk::RecordDesc& cls = componentClass(className);
                    for (const auto& c : o.components()) {
                        if (c->classDesc().derivesFrom(cls)) {
                            // Stops at the first match in component order, without building the
                            // list that componentsOf would.
                            return c.get();
                        }
                    }
                    return nullptr;
                })
        .method("AddComponent",
                [](lk::SceneObject& o, const std::string& className) {
                    // componentClass runs first, so addComponent receives only registered classes
                    // that derive from Component.
                    return o.addComponent(componentClass(className));
                })
        .method("GetComponents",
                [](const lk::SceneObject& o, const std::string& className) {
                    return componentsOf(o, componentClass(className), false, true);
                })
        .method("GetComponentInChildren",
                [](const lk::SceneObject& o, const std::string& className,
                   std::optional<bool> includeInactive) {
                    // Inactive objects are left out unless the script passes true, here and in
                    // GetComponentsInChildren.
                    return firstOf(componentsOf(o, componentClass(className), true,
                                                includeInactive.value_or(false)));
                })
        .method("GetComponentsInChildren",
                [](const lk::SceneObject& o, const std::string& className,
                   std::optional<bool> includeInactive) {
                    return componentsOf(o, componentClass(className), true,
                                        includeInactive.value_or(false));
                })
        .method("GetComponentInParent",
                [](const lk::SceneObject& o, const std::string& className) -> lk::Component* {
                    const lk::RecordDesc& cls = componentClass(className);
                    // The walk begins at the object itself, so its own component wins over one on
                    // a parent, and ends when parent() returns null. Inactive parents are searched
                    // too, because componentsOf lists an object's own components without an
                    // activity test.
                    for (const lk::SceneObject* p = &o; p != nullptr; p = p->parent()) {
                        if (lk::Component* c = firstOf(componentsOf(*p, cls, false, true))) {
                            return c;
                        }
                    }
                    return nullptr;
                })
        .getter("uiRect", &lk::SceneObject::uiRect)
        .property("siblingIndex", &lk::SceneObject::siblingIndex,
                  &lk::SceneObject::setSiblingIndex);

    lua::ClassBinder<lk::Component>(L, "lk.Component")
        .base<lk::Object>()
        .getter("sceneObject", &lk::Component::sceneObject)
        .getter("transform",
                [](const lk::Component& c) {
                    // A component may have no scene object, so the pointer is tested before its
                    // transform is taken, and null is returned in that case.
                    return c.sceneObject() ? &c.sceneObject()->transform() : nullptr;
                })
        .method("GetComponent",
                [](const lk::Component& c, const std::string& className) -> lk::Component* {
                    // Without a scene object the result is null before the class name is looked
                    // up, so a bad name does not throw in that case. The search covers only the
                    // component's own object, not its children.
                    return c.sceneObject()
                               ? firstOf(componentsOf(*c.sceneObject(), componentClass(className),
                                                      false, true))
                               : nullptr;
                });

    lua::ClassBinder<lk::Behaviour>(L, "lk.Behaviour")
        .base<lk::Component>()
        .property("enabled", &lk::Behaviour::enabled, &lk::Behaviour::setEnabled)
        .getter("isActiveAndEnabled", &lk::Behaviour::isActiveAndEnabled);

    // Children and re-parenting belong to the scene object. childCount, GetChild, Find and
    // SetParent therefore go through sceneObject(), and the lookups convert what they find back
    // into a transform.
    lua::ClassBinder<lk::Transform>(L, "lk.Transform")
        .base<lk::Component>()
        .property("position", &lk::Transform::position, &lk::Transform::setPosition)
        .property("localPosition", &lk::Transform::localPosition, &lk::Transform::setLocalPosition)
        .property("localScale", &lk::Transform::localScale, &lk::Transform::setLocalScale)
        .property("localEulerAngles", &lk::Transform::localEulerAngles,
                  &lk::Transform::setLocalEulerAngles)
        .property("rotation", &lk::Transform::rotation, &lk::Transform::setRotation)
        .property("localRotation", &lk::Transform::localRotation, &lk::Transform::setLocalRotation)
        .getter("lossyScale", &lk::Transform::lossyScale)
        .getter("parent", &lk::Transform::parent)
        .getter("childCount",
                [](const lk::Transform& t) {
                    return t.sceneObject() ? t.sceneObject()->childCount() : 0;
                })
        .method("GetChild",
                [](const lk::Transform& t, std::size_t index) -> lk::Transform* {
                    lk::SceneObject* o = t.sceneObject();
                    // The tests short-circuit, so a missing scene object and an index out of range
                    // both give null before child() is called.
                    return o && index < o->childCount() ? &o->child(index)->transform() : nullptr;
                })
        .method("Find",
                [](const lk::Transform& t, const std::string& path) -> lk::Transform* {
                    lk::SceneObject* o = t.sceneObject();
                    // Each step carries null along, so a missing scene object and an unmatched
                    // path look the same to the script.
                    lk::SceneObject* found = o ? o->findChild(path) : nullptr;
                    return found ? &found->transform() : nullptr;
                })
        .method("SetParent",
                [](lk::Transform& t, lk::Transform* parent, std::optional<bool> stays) {
                    // Does nothing for a transform without a scene object. A null parent, or a
                    // parent transform that has no scene object, passes nullptr to setParent.
                    if (t.sceneObject() != nullptr) {
                        t.sceneObject()->setParent(parent ? parent->sceneObject() : nullptr,
                                                   stays.value_or(true));
                    }
                })
        .method("TransformPoint", &lk::Transform::transformPoint)
        .method("InverseTransformPoint", &lk::Transform::inverseTransformPoint);
}

} // namespace lumenkite
