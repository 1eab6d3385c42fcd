// The engine's object model for scripts: lk.Object, lk.SceneObject, lk.Component, lk.Transform.

#include "engine/player/Player.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"

namespace lumenkite {

namespace {

// A component class by its registered name ("Image", "LanguageComponent").
const lk::RecordDesc& componentClass(const std::string& name) {
    const lk::RecordDesc* cls = lk::ClassRegistry::instance().find(name);
    if (cls == nullptr || !cls->derivesFrom(lk::Component::staticClass())) {
        throw std::invalid_argument("'" + name + "' is not a component class");
    }
    return *cls;
}

} // namespace

void bindEngineObjects(lua_State* L) {
    lua::ClassBinder<lk::Object>(L, "lk.Object")
        .property("name", &lk::Object::name,
                  [](lk::Object& o, std::string name) { o.setName(std::move(name)); })
        .function("Destroy", [](lk::Object* o, std::optional<float> delay) {
            lk::destroy(o, delay.value_or(0.0f));
        });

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
                    o.setParent(parent, stays.value_or(true));
                })
        .getter("childCount", [](const lk::SceneObject& o) { return o.childCount(); })
        .method("GetChild",
                [](const lk::SceneObject& o, std::size_t index) {
                    return index < o.childCount() ? o.child(index) : nullptr;
                })
        .method("FindChild",
                [](const lk::SceneObject& o, const std::string& path) { return o.findChild(path); })
        .getter("path", &lk::SceneObject::path)
        .method("GetComponent",
                [](const lk::SceneObject& o, const std::string& className) -> lk::Component* {
                    const lk::RecordDesc& cls = componentClass(className);
                    for (const auto& c : o.components()) {
                        if (c->classDesc().derivesFrom(cls)) {
                            return c.get();
                        }
                    }
                    return nullptr;
                })
        .method("AddComponent", [](lk::SceneObject& o, const std::string& className) {
            return o.addComponent(componentClass(className));
        });

    lua::ClassBinder<lk::Component>(L, "lk.Component")
        .base<lk::Object>()
        .getter("sceneObject", &lk::Component::sceneObject)
        .getter("transform", [](const lk::Component& c) {
            return c.sceneObject() ? &c.sceneObject()->transform() : nullptr;
        });

    lua::ClassBinder<lk::Transform>(L, "lk.Transform")
        .base<lk::Component>()
        .property("position", &lk::Transform::position, &lk::Transform::setPosition)
        .property("localPosition", &lk::Transform::localPosition, &lk::Transform::setLocalPosition)
        .property("localScale", &lk::Transform::localScale, &lk::Transform::setLocalScale)
        .property("localEulerAngles", &lk::Transform::localEulerAngles,
                  &lk::Transform::setLocalEulerAngles)
        .getter("parent", &lk::Transform::parent)
        .method("TransformPoint", &lk::Transform::transformPoint)
        .method("InverseTransformPoint", &lk::Transform::inverseTransformPoint);
}

} // namespace lumenkite
