#pragma once
// The engine's own asset kinds, by extension:
//
//   .lua .json .txt .xml .bytes .csv   TextAsset
//   .png .jpg .jpeg                    Sprite (the whole picture)
//   .spriteatlas                       SpriteAtlas (SpriteAtlas.h describes the file)
//   .template                          ObjectTemplate (docs/scene-format.md)
//   .asset                             a stored record asset of any registered class
//   (RecordAsset.h)
//
// AssetLoaders registers them when it is first used; this also registers the asset classes
// with ClassRegistry so files and scripts can name them.

#include "engine/assets/AssetLoaders.h"

namespace lk {

void registerBuiltinAssetLoaders(AssetLoaders& loaders);

} // namespace lk
