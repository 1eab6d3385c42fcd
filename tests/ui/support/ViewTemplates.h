#pragma once
// A resource back-end for the view manager tests: view templates built in code, and asynchronous
// instantiations that wait until the test delivers them.

#include "common/StubLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lumenkite::test {

class ViewTemplates final : public StubLoader {
public:
    using InstancingLoader::Instantiate;

    // Asset path → what makes an instance of it (adds the components to a fresh object).
    std::map<std::string, std::function<void(lk::SceneObject&)>> templates;
    // Asynchronous instantiations not yet delivered, in request order.
    std::vector<std::pair<std::string, InstanceCallback>> pending;
    std::vector<std::string> instantiated; // asset paths, synchronous and asynchronous
    std::vector<lk::Handle<lk::SceneObject>> destroyed;
    // Completes asynchronous instantiations inside the call, as the built-in back-ends do
    // (throwing lk::NothingToInstantiate when there is no template).
    bool completeAtOnce = false;

    lk::SceneObject* Instantiate(const std::string& path) override {
        instantiated.push_back(path);
        lk::SceneObject* made = make(path);
        if (made == nullptr) {
            throw lk::NothingToInstantiate(path);
        }
        return made;
    }
    void InstantiateAsyn(const std::string& path, InstanceCallback callBack) override {
        if (completeAtOnce) {
            callBack(Instantiate(path));
            return;
        }
        instantiated.push_back(path);
        pending.emplace_back(path, std::move(callBack));
    }
    void DestoryInstance(lk::SceneObject* obj) override {
        destroyed.emplace_back(obj);
        InstancingLoader::DestoryInstance(obj);
    }

    // Completes the oldest pending instantiation with a new instance (or none, when the path
    // has no template) and returns the instance.
    lk::SceneObject* deliverNext() {
        auto [path, callBack] = std::move(pending.front());
        pending.erase(pending.begin());
        lk::SceneObject* made = make(path);
        callBack(made);
        return made;
    }

private:
    lk::SceneObject* make(const std::string& path) {
        auto it = templates.find(path);
        if (it == templates.end()) {
            return nullptr;
        }
        lk::SceneObject* obj = lk::SceneObject::create(path + "(Clone)", true);
        it->second(*obj);
        return obj;
    }
};

} // namespace lumenkite::test
