#include "engine/scene/Scene.h"

namespace lk {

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
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        roots_[i]->refreshActive();
    }
}

} // namespace lk
