#include "engine/scene/Scene.h"

namespace lk {

std::vector<Handle<SceneObject>>
handlesOf(const std::vector<std::unique_ptr<SceneObject>>& objects) {
    std::vector<Handle<SceneObject>> out;
    out.reserve(objects.size());
    for (const auto& o : objects) {
        out.emplace_back(o.get());
    }
    return out;
}

Scene::Scene(std::string name, std::string path)
    : Object(std::move(name)), path_(std::move(path)) {}

Scene::~Scene() {
    roots_.clear();
}

SceneObject* Scene::root(std::size_t index) const {
    return index < roots_.size() ? roots_[index].get() : nullptr;
}

std::vector<SceneObject*> Scene::rootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) {
        out.push_back(r.get());
    }
    return out;
}

SceneObject* Scene::adopt(std::unique_ptr<SceneObject> object) {
    if (!object) {
        return nullptr;
    }
    SceneObject* o = object.get();
    o->attachTo(this, nullptr, std::move(object), roots_.size());
    return o;
}

void Scene::setLoaded(bool loaded) {
    if (loaded_ == loaded) {
        return;
    }
    loaded_ = loaded;
    // Hooks that run now may move roots away (to the survivor scene, under another parent), so
    // walk a list taken before any of them runs.
    for (const Handle<SceneObject>& root : handlesOf(roots_)) {
        if (SceneObject* r = root.get()) {
            r->refreshActive();
        }
    }
}

} // namespace lk
