#pragma once
// Loading, activating, merging and unloading scenes by name.
//
// Scenes are known by name through registered sources (scene files, code). Loading in single
// mode replaces every loaded scene — objects marked to survive scene changes excepted — and
// makes the new scene active; additive mode adds it. New objects made in code go to the active
// scene.

#include "engine/async/AsyncOperation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneSource.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

class Player;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    explicit SceneManager(Player& player);
    ~SceneManager();

    void registerScene(const std::string& name, std::shared_ptr<SceneSource> source);
    void registerScene(const std::string& name, std::function<void(Scene&)> builder);
    bool hasScene(std::string_view name) const;

    // Loads at once. Returns the new scene, or null (with an error logged) for an unknown name
    // or a source that failed.
    Scene* loadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Prepares on a worker thread and builds on a later frame; the scene takes effect on the
    // first frame in which its activation is allowed. Null for an unknown name.
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads on the next frame. Null when the scene is not loaded or is the last one loaded.
    std::shared_ptr<AsyncOperation> unloadSceneAsync(Scene* scene);
    std::shared_ptr<AsyncOperation> unloadSceneAsync(std::string_view name);

    Scene* activeScene() const { return active_; }
    // False (and no change) for a scene that is not loaded.
    bool setActiveScene(Scene* scene);
    // Moves every root object of `from` into `to` and unloads `from`. Both must be loaded.
    bool mergeScenes(Scene* from, Scene* to);
    // The first loaded scene of that name, or null.
    Scene* getSceneByName(std::string_view name) const;
    std::size_t sceneCount() const { return loaded_.size(); }
    Scene* getSceneAt(std::size_t index) const;

    // Keeps a root object (with its children) alive across single-mode loads.
    void surviveSceneChanges(SceneObject& object);
    // The scene holding objects that survive scene changes.
    Scene& survivorScene() { return *survivors_; }

    // Every loaded scene, the survivor scene last (for searches over all live objects).
    std::vector<Scene*> liveScenes() const;

private:
    friend class Player;
    friend class SceneLoadOperation;

    std::shared_ptr<SceneSource> findSource(std::string_view name) const;
    std::unique_ptr<Scene> build(const std::string& name, SceneSource& source);
    Scene* activate(std::unique_ptr<Scene> scene, LoadSceneMode mode);
    void unload(Scene& scene);
    // Frees scenes whose objects are all gone (end of frame).
    void releaseUnloaded();

    Player& player_;
    std::map<std::string, std::shared_ptr<SceneSource>, std::less<>> sources_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::vector<std::unique_ptr<Scene>> unloading_;
    std::unique_ptr<Scene> survivors_;
    Scene* active_ = nullptr;
};

} // namespace lk
