/*
 * Serves project files through the running project's resource store, provided project-path look-up
 * was on when the loader was created. Asynchronous loads are only queued; CheckAsyn and Dispose
 * both drain the queue through finishPending, which does the actual loading with LoadAsset and
 * then calls back. ListAssets walks the project folder itself and returns paths in the form
 * LoadAsset takes.
 */
#include "resources/loaders/EditorLoader.h"

#include "engine/assets/ResourceStore.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace lumenkite {

std::shared_ptr<lk::Asset> EditorLoader::LoadAsset(const std::string& assetPath,
                                                   const lk::RecordDesc& type) {
    if (!projectPaths_) {
        return nullptr;
    }
    lk::ResourceStore* store = lk::ResourceStore::current();
    if (store == nullptr) {
        lk::log::error("EditorLoader: no resource store is set for the running project");
        return nullptr;
    }
    return store->loadPath(assetPath, type);
}

void EditorLoader::LoadAssetAsyn(const std::string& assetPath, const lk::RecordDesc& type,
                                 AssetCallback callBack) {
    if (!projectPaths_) {
        return;
    }
    // The path is copied but the type is kept as a pointer, so the descriptor must outlive the
    // wait in the queue.
    Pending pending{assetPath, &type, std::move(callBack)};
    pending_.push_back(std::move(pending));
}

std::string EditorLoader::LookupRule(const std::string& assetPath) const {
    if (!projectPaths_) {
        return "the editor back-end loads nothing unless it reads the project's files "
               "(lumenkite run --loader editor --editor-assets)";
    }
    return "the editor back-end reads the project's file '" + assetPath +
           "' (the full asset path, extension included)";
}

std::vector<std::string> EditorLoader::ListAssets(const std::string& folder) const {
    std::vector<std::string> paths;
    lk::ResourceStore* store = lk::ResourceStore::current();
    if (!projectPaths_ || store == nullptr) {
        return paths;
    }
    std::filesystem::path relative(folder);
    // The prefix includes its slash, so "Assets/UI" passes and plain "Assets" does not. Whole path
    // parts are compared with "..": "Assets/../x" is turned down, "Assets/a..b" is not.
    // Backslashes are turned down because a path need not be split at them, which could hide a
    // ".." part.
    bool inside = folder.starts_with("Assets/") && folder.find('\\') == std::string::npos &&
                  std::none_of(relative.begin(), relative.end(),
                               [](const std::filesystem::path& part) { return part == ".."; });
    if (!inside) {
        lk::log::warning("EditorLoader: '{}' is not a folder below Assets; nothing listed", folder);
        return paths;
    }
    std::error_code error;
    std::filesystem::path root = store->projectFolder() / relative;
    std::filesystem::recursive_directory_iterator it(
        root, std::filesystem::directory_options::skip_permission_denied, error);
    // A folder that cannot be opened sets the error and gives an empty list. A step that fails
    // later ends the walk, and the paths found so far are returned.
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) {
            // With the project in /p, the file /p/Assets/UI/A.png is listed as "Assets/UI/A.png".
            paths.push_back(it->path().lexically_relative(store->projectFolder()).generic_string());
        }
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

void EditorLoader::CheckAsyn() {
    finishPending();
}

void EditorLoader::Dispose() {
    // Loads that a callback starts during this pass stay queued.
    finishPending();
}

void EditorLoader::finishPending() {
    if (pending_.empty()) {
        return;
    }
    // Loads started by a callback wait for the next pass.
    std::vector<Pending> due;
    due.swap(pending_);
    for (Pending& pending : due) {
        std::shared_ptr<lk::Asset> asset = LoadAsset(pending.path, *pending.type);
        if (pending.callBack) {
            pending.callBack(std::move(asset));
        }
    }
}

} // namespace lumenkite
