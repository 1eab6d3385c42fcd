#include "resources/loaders/EditorLoader.h"

#include "engine/assets/ResourceStore.h"
#include "engine/log/Log.h"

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

void EditorLoader::CheckAsyn() {
    finishPending();
}

void EditorLoader::Dispose() {
    finishPending();
}

void EditorLoader::finishPending() {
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
