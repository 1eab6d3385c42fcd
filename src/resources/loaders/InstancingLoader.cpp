/*
 * Makes and destroys instances with the engine's own copy functions. The path form loads a
 * template through the derived back-end's LoadAsset and passes it to the template form, and the
 * asynchronous form wraps the path form.
 */
#include "resources/loaders/InstancingLoader.h"

#include "engine/player/Player.h"
#include "engine/scene/Instantiate.h"

namespace lumenkite {

lk::SceneObject* InstancingLoader::Instantiate(const lk::SceneObject& obj) {
    return lk::instantiate(obj);
}

lk::SceneObject* InstancingLoader::Instantiate(const lk::ObjectTemplate& obj) {
    // An empty template is reported by its path here, before the engine is asked to copy it.
    if (obj.root() == nullptr) {
        throw lk::NothingToInstantiate("the object template '" + obj.assetPath() + "' is empty");
    }
    return obj.instantiate();
}

lk::SceneObject* InstancingLoader::Instantiate(const std::string& assetPath) {
    std::shared_ptr<lk::ObjectTemplate> original = LoadAsset<lk::ObjectTemplate>(assetPath);
    if (!original) {
        throw lk::NothingToInstantiate("no object template at '" + assetPath + "'");
    }
    // The local pointer holds the template until the copy is made.
    return Instantiate(*original);
}

void InstancingLoader::InstantiateAsyn(const std::string& assetPath, InstanceCallback callBack) {
    lk::SceneObject* instance = Instantiate(assetPath);
    if (callBack) {
        callBack(instance);
    }
}

void InstancingLoader::DestoryInstance(lk::SceneObject* obj) {
    lk::destroy(obj);
}

} // namespace lumenkite
