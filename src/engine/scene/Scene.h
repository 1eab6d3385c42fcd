#pragma once
// A loaded scene: a named set of root objects.

#include "engine/scene/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace lk {

// Handles to a list of owned objects, for walks during which hooks may move or destroy them.
std::vector<Handle<SceneObject>>
handlesOf(const std::vector<std::unique_ptr<SceneObject>>& objects);

class Scene final : public Object {
    LK_CLASS(Scene, Object)
public:
    Scene() = default;
    explicit Scene(std::string name, std::string path = {});
    ~Scene() override;

    const std::string& path() const { return path_; }
    // True while the scene is among the loaded scenes; its objects are alive only then.
    bool isLoaded() const { return loaded_; }

    std::size_t rootCount() const { return roots_.size(); }
    SceneObject* root(std::size_t index) const;
    std::vector<SceneObject*> rootObjects() const;

    // Takes a detached object (a template copy, an object built by a reader) as the last root.
    SceneObject* adopt(std::unique_ptr<SceneObject> object);

    static void describe(TypeBuilder<Scene>&) {}

private:
    friend class SceneObject;
    friend class SceneManager;

    void setLoaded(bool loaded);

    std::string path_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    bool loaded_ = false;
};

} // namespace lk
