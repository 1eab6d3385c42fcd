#pragma once
// How scene files find the assets they name (materials, sprites, skeletons …): the way object
// templates get theirs, through ResMgr once it is initialised (its back-end's rules, as for every
// load of the game), and before that — the splash and start scenes load before the module
// runtime has started ResMgr — through the project's own files by asset path
// (lk::ResourceStore::current()). Sprites of atlases ("atlas:NAME/SPRITE") are found by the
// engine itself and never come here.
//
//     SceneAssetResolver sceneAssets; // outlives the scene sources
//     lk::registerSceneFolder(player.scenes(), project / "Assets/Scenes", &sceneAssets);

#include "engine/assets/Asset.h"

#include <memory>
#include <string>

namespace lumenkite {

class SceneAssetResolver final : public lk::AssetResolver {
public:
    // The asset, or null: ResMgr's back-end or the store has logged why.
    std::shared_ptr<lk::Asset> resolve(const std::string& path,
                                       const lk::RecordDesc& wanted) override;
};

} // namespace lumenkite
