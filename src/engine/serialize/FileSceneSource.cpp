/*
 * Turns scene files on disk into scenes, in two steps. Preparing reads and parses the text into a
 * document and queues it under a mutex, so it can run on a worker; building takes one document off
 * that queue and hands it to SceneFileReader. Registering a folder makes one such source for each
 * scene name it finds.
 */
#include "engine/serialize/FileSceneSource.h"

#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "engine/serialize/SceneFileReader.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <vector>

namespace lk {

bool FileSceneSource::prepare(std::string& error) {
    Result<std::string> text = fs::readFile(file_);
    if (!text) {
        error = text.error();
        return false;
    }
    Result<SceneDocument> doc = parseSceneDocument(*text, SceneFileKind::Scene, file_.string());
    if (!doc) {
        error = doc.error();
        return false;
    }
    // Two loads of the same scene may prepare at once on different workers; each build takes
    // one prepared document, or prepares its own when another build took it first.
    std::lock_guard lock(mutex_);
    prepared_.push_back(std::move(*doc));
    return true;
}

bool FileSceneSource::build(Scene& scene, std::string& error) {
    std::optional<SceneDocument> document;
    {
        std::lock_guard lock(mutex_);
        if (!prepared_.empty()) {
            // The lock covers just the hand-over. Building runs after this scope has closed, so a
            // long build does not hold up another load that is preparing.
            document = std::move(prepared_.front());
            prepared_.pop_front();
        }
    }
    if (!document) {
        if (!prepare(error)) {
            return false;
        }
        std::lock_guard lock(mutex_);
        document = std::move(prepared_.back());
        prepared_.pop_back();
    }
    bool built = SceneFileReader(assets_).buildScene(*document, scene);
    if (!built) {
        error = file_.string() + ": nothing could be built";
    }
    return built;
}

std::size_t registerSceneFolder(SceneManager& scenes, const std::filesystem::path& folder,
                                AssetResolver* assets) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        log::error("Scene folder '{}' does not exist", folder.string());
        return 0;
    }
    std::vector<std::filesystem::path> files;
    auto it = std::filesystem::recursive_directory_iterator(
        folder, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".scene" && it->is_regular_file(ec)) {
            files.push_back(it->path());
        }
    }
    if (ec) {
        // A listing that breaks off is reported but not fatal: the files gathered up to that point
        // are still registered below.
        log::error("Scene folder '{}' could not be listed: {}", folder.string(), ec.message());
    }
    // Directory iteration has no fixed order. Sorting makes the winner of a name clash the same on
    // each run.
    std::sort(files.begin(), files.end());
    std::map<std::string, std::filesystem::path, std::less<>> byName;
    for (const auto& file : files) {
        std::string name = file.stem().string();
        // emplace keeps the entry already there, so with "A/Start.scene" and "B/Start.scene" the
        // name "Start" stays with A, and `at` gives the path for the message about B.
        auto [at, added] = byName.emplace(name, file);
        if (!added) {
            log::error("Scene file '{}' is left out: '{}' already names the scene '{}'",
                       file.string(), at->second.string(), name);
            continue;
        }
        scenes.registerScene(name, std::make_shared<FileSceneSource>(file, assets));
    }
    return byName.size();
}

} // namespace lk
