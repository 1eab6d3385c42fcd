#pragma once
// How a named scene is made: from a scene file, or by code (tests, tools).

#include <functional>
#include <memory>
#include <string>

namespace lk {

class Scene;

class SceneSource {
public:
    virtual ~SceneSource() = default;

    // Reads and parses what building needs. May run on a worker thread, so it must not touch
    // engine objects. Returns false with `error` set when the scene cannot be made.
    virtual bool prepare(std::string& error) {
        (void)error;
        return true;
    }
    // Main thread: creates the scene's objects as roots of `scene` (not yet loaded, so none of
    // them comes alive before the whole scene is built). Problems that leave the rest usable
    // are logged by the source; false means nothing usable was built.
    virtual bool build(Scene& scene, std::string& error) = 0;
    // The file the scene comes from, if any.
    virtual std::string path() const { return {}; }
};

// A scene built by a function.
class CodeSceneSource final : public SceneSource {
public:
    explicit CodeSceneSource(std::function<void(Scene&)> builder) : builder_(std::move(builder)) {}
    bool build(Scene& scene, std::string&) override {
        builder_(scene);
        return true;
    }

private:
    std::function<void(Scene&)> builder_;
};

} // namespace lk
