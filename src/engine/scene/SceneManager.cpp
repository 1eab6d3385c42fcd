/*
 * Keeps the registered scene sources and the loaded scenes, and moves scenes through loading,
 * activation and unloading. Both the direct and the asynchronous load prepare a source, build a
 * scene from it and hand the result to activate, so a failed load leaves the current scenes
 * untouched. Unloading takes a scene off the list at once but holds it in unloading_ until its
 * roots are gone, which releaseUnloaded checks. The survivor scene stands apart from the loaded
 * list, so single loads and lookups by name pass it by.
 */
#include "engine/scene/SceneManager.h"

#include "engine/async/WorkOperation.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"

#include <algorithm>

namespace lk {

// Loads a scene over several frames: the source prepares on a worker, the objects are built on
// the main thread, and the scene takes effect once activation is allowed.
class SceneLoadOperation final : public WorkOperation<std::string> {
public:
    // The work function keeps its own share of the source; it is captured before the parameter is
    // moved into the member, since the base is initialised first.
    SceneLoadOperation(SceneManager& manager, std::string name, std::shared_ptr<SceneSource> source,
                       LoadSceneMode mode)
        : WorkOperation<std::string>([source] {
              std::string error;
              // An empty string stands for success, so a failure without a message is given the
              // text "failed" to remain recognisable.
              return source->prepare(error) ? std::string() : (error.empty() ? "failed" : error);
          }),
          manager_(manager), name_(std::move(name)), source_(std::move(source)), mode_(mode) {}

protected:
    bool onWorkDone(std::string& prepareError) override {
        // While activation is held back this method returns false and is entered again; the flag
        // makes sure the scene is built once.
        if (!built_) {
            built_ = true;
            if (!prepareError.empty()) {
                log::error("Scene '{}' could not be loaded: {}", name_, prepareError);
                return true;
            }
            scene_ = manager_.build(name_, *source_);
            if (!scene_) {
                return true;
            }
            // Progress rests at 0.9 while the finished scene waits for permission to activate.
            setProgress(0.9f);
        }
        if (!scene_ || !allowSceneActivation()) {
            // Without a scene there is nothing left to wait for and the operation ends; with one
            // it goes on waiting.
            return !scene_;
        }
        manager_.activate(std::move(scene_), mode_);
        return true;
    }

private:
    SceneManager& manager_;
    std::string name_;
    std::shared_ptr<SceneSource> source_;
    LoadSceneMode mode_;
    std::unique_ptr<Scene> scene_;
    bool built_ = false;
};

namespace {
// Finishes on its first poll, after running an action.
class ActionOperation final : public AsyncOperation {
public:
    explicit ActionOperation(std::function<void()> action) : action_(std::move(action)) {}

protected:
    bool poll() override {
        action_();
        return true;
    }

private:
    std::function<void()> action_;
};
} // namespace

SceneManager::SceneManager(Player& player)
    : player_(player), survivors_(std::make_unique<Scene>("Survivors")) {
    // Marked as loaded so that objects moved here stay alive, though it never enters loaded_.
    survivors_->setLoaded(true);
    // Objects made in code before any scene load go to an empty scene, as in a fresh game.
    auto untitled = std::make_unique<Scene>("Untitled");
    untitled->setLoaded(true);
    active_ = untitled.get();
    loaded_.push_back(std::move(untitled));
}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(const std::string& name, std::shared_ptr<SceneSource> source) {
    // Registering a name again replaces its earlier source. A load already under way keeps its own
    // share of the old one.
    sources_[name] = std::move(source);
}

void SceneManager::registerScene(const std::string& name, std::function<void(Scene&)> builder) {
    sources_[name] = std::make_shared<CodeSceneSource>(std::move(builder));
}

bool SceneManager::hasScene(std::string_view name) const {
    return sources_.contains(name);
}

std::shared_ptr<SceneSource> SceneManager::findSource(std::string_view name) const {
    auto it = sources_.find(name);
    if (it == sources_.end()) {
        log::error("Scene '{}' couldn't be loaded because it is not in the scene list", name);
        return nullptr;
    }
    return it->second;
}

std::unique_ptr<Scene> SceneManager::build(const std::string& name, SceneSource& source) {
    auto scene = std::make_unique<Scene>(name, source.path());
    std::string error;
    if (!source.build(*scene, error)) {
        log::error("Scene '{}' could not be built: {}", name, error);
        // The partly built scene is destroyed here, before it was ever loaded.
        return nullptr;
    }
    return scene;
}

Scene* SceneManager::loadScene(const std::string& name, LoadSceneMode mode) {
    std::shared_ptr<SceneSource> source = findSource(name);
    if (!source) {
        return nullptr;
    }
    std::string error;
    if (!source->prepare(error)) {
        log::error("Scene '{}' could not be loaded: {}", name, error);
        return nullptr;
    }
    std::unique_ptr<Scene> scene = build(name, *source);
    // Existing scenes are unloaded inside activate, thus only after the new one has been built.
    return scene ? activate(std::move(scene), mode) : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
    std::shared_ptr<SceneSource> source = findSource(name);
    if (!source) {
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>(*this, name, std::move(source), mode);
    // The player drives the operation from here on; the caller may drop the returned pointer or
    // use it to follow the load.
    player_.addOperation(op);
    return op;
}

Scene* SceneManager::activate(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Each unload removes its scene from the list, which ends the loop. The survivor scene is
        // not in the list and stays.
        while (!loaded_.empty()) {
            unload(*loaded_.back());
        }
    }
    Scene* s = scene.get();
    loaded_.push_back(std::move(scene));
    // An additive load leaves the active scene alone unless there is none.
    if (mode == LoadSceneMode::Single || active_ == nullptr) {
        active_ = s;
    }
    log::info("Scene '{}' loaded{}", s->name(),
              mode == LoadSceneMode::Additive ? " (additive)" : "");
    // Comes last because it wakes the objects: their hooks already find the scene in the list and,
    // for a single load, active.
    s->setLoaded(true);
    return s;
}

void SceneManager::unload(Scene& scene) {
    auto it = std::find_if(loaded_.begin(), loaded_.end(),
                           [&](const auto& p) { return p.get() == &scene; });
    if (it == loaded_.end()) {
        return;
    }
    // Ownership is taken out before the entry is erased, otherwise erasing would destroy the scene
    // together with its objects.
    std::unique_ptr<Scene> owned = std::move(*it);
    loaded_.erase(it);
    owned->loaded_ = false; // the objects are destroyed whole at the end of the frame
    for (SceneObject* root : owned->rootObjects()) {
        player_.destroy(*root);
    }
    if (active_ == &scene) {
        // The longest-loaded remaining scene takes over, or none when the list is empty, as
        // happens in the middle of a single load.
        active_ = loaded_.empty() ? nullptr : loaded_.front().get();
    }
    // Destroyed objects live on until the end of the frame and still need their scene until then.
    unloading_.push_back(std::move(owned));
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(Scene* scene) {
    if (scene == nullptr || !scene->isLoaded() || scene == survivors_.get()) {
        log::error("Unloading a scene that is not loaded");
        return nullptr;
    }
    if (loaded_.size() <= 1) {
        log::error("Unloading the last loaded scene '{}' is not supported", scene->name());
        return nullptr;
    }
    // The scene may be gone by the time the operation is polled. A handle then yields null and the
    // action does nothing, where a plain pointer would dangle.
    Handle<Scene> target(scene);
    auto op = std::make_shared<ActionOperation>([this, target] {
        if (Scene* s = target.get()) {
            unload(*s);
        }
    });
    player_.addOperation(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(std::string_view name) {
    return unloadSceneAsync(getSceneByName(name));
}

bool SceneManager::setActiveScene(Scene* scene) {
    if (scene == nullptr || !scene->isLoaded() || scene == survivors_.get()) {
        log::error("Cannot make a scene active that is not loaded");
        return false;
    }
    active_ = scene;
    return true;
}

bool SceneManager::mergeScenes(Scene* from, Scene* to) {
    if (from == nullptr || to == nullptr || from == to || !from->isLoaded() || !to->isLoaded() ||
        from == survivors_.get()) {
        log::error("Cannot merge scenes: both must be loaded and different");
        return false;
    }
    // rootObjects returns a copy of the list, needed because every detach changes the original.
    // Roots are appended in their old order: two roots joining a scene that has three land at 3
    // and 4.
    for (SceneObject* root : from->rootObjects()) {
        std::unique_ptr<SceneObject> self = root->detachFromOwner();
        root->attachTo(to, nullptr, std::move(self), to->roots_.size());
    }
    // Must precede the unload, which would otherwise make the first loaded scene active instead of
    // the merge target.
    if (active_ == from) {
        active_ = to;
    }
    // All roots have moved by now, so this discards just the empty scene.
    unload(*from);
    return true;
}

Scene* SceneManager::getSceneByName(std::string_view name) const {
    for (const auto& s : loaded_) {
        // When several loaded scenes share a name, the one loaded first is returned.
        if (s->name() == name) {
            return s.get();
        }
    }
    return nullptr;
}

Scene* SceneManager::getSceneAt(std::size_t index) const {
    return index < loaded_.size() ? loaded_[index].get() : nullptr;
}

void SceneManager::surviveSceneChanges(SceneObject& object) {
    if (object.parent() != nullptr) {
        log::warning("Only root objects survive scene changes; '{}' is a child", object.path());
        return;
    }
    // Nothing to do for an object already surviving or one that belongs to no scene.
    if (object.scene() == survivors_.get() || object.scene() == nullptr) {
        return;
    }
    std::unique_ptr<SceneObject> self = object.detachFromOwner();
    object.attachTo(survivors_.get(), nullptr, std::move(self), survivors_->roots_.size());
}

std::vector<Scene*> SceneManager::liveScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : loaded_) {
        out.push_back(s.get());
    }
    // The survivor scene comes last, after the loaded ones in load order. Scenes being unloaded
    // are left out.
    out.push_back(survivors_.get());
    return out;
}

void SceneManager::releaseUnloaded() {
    if (unloading_.empty()) {
        return;
    }
    // A scene with roots left is kept for a later call, so this can be called repeatedly.
    std::erase_if(unloading_, [](const auto& s) { return s->rootCount() == 0; });
}

} // namespace lk
