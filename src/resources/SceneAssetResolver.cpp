/*
 * Finds a scene's assets through ResMgr once that is initialised, otherwise through the current
 * resource store. The first source present decides: when ResMgr returns null, the store is not
 * tried. With neither, the request is logged and gives null.
 */
#include "resources/SceneAssetResolver.h"

#include "engine/assets/ResourceStore.h"
#include "engine/log/Log.h"
#include "resources/ResMgr.h"

namespace lumenkite {

std::shared_ptr<lk::Asset> SceneAssetResolver::resolve(const std::string& path,
                                                       const lk::RecordDesc& wanted) {
    // ExistingInstance: a scene read before start-up must not create the module early.
    if (ResMgr* res = ResMgr::ExistingInstance(); res != nullptr && res->IsInited()) {
        return res->LoadAsset(path, wanted);
    }
    if (lk::ResourceStore* store = lk::ResourceStore::current()) {
        return store->resolve(path, wanted);
    }
    lk::log::error("no resource store is set: the asset '{}' cannot be found", path);
    return nullptr;
}

} // namespace lumenkite
