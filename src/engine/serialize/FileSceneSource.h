#pragma once
// Scenes made from scene files, and the registration of a folder of them.

#include "engine/assets/Asset.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSource.h"
#include "engine/serialize/SceneDocument.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>

namespace lk {

class FileSceneSource final : public SceneSource {
public:
    // `assets` (may be null) resolves the file's asset references; it must outlive the source.
    explicit FileSceneSource(std::filesystem::path file, AssetResolver* assets = nullptr)
        : file_(std::move(file)), assets_(assets) {}

    // Reads and parses the file; any thread.
    bool prepare(std::string& error) override;
    // Builds the parsed document into `scene` (preparing first if that was not done); main
    // thread. The document is let go afterwards: every load reads the file afresh.
    bool build(Scene& scene, std::string& error) override;
    std::string path() const override { return file_.string(); }

private:
    std::filesystem::path file_;
    AssetResolver* assets_;
    std::mutex mutex_;
    std::deque<SceneDocument> prepared_; // parsed, waiting to be built
};

// Registers every *.scene file below `folder` (subfolders included) under its file stem
// ("Assets/Scenes/Start.scene" → "Start"). When two files share a stem the first in path order
// wins and the other is reported. Returns the number registered; a missing folder is an error.
std::size_t registerSceneFolder(SceneManager& scenes, const std::filesystem::path& folder,
                                AssetResolver* assets = nullptr);

} // namespace lk
