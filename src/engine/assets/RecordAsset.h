#pragma once
// Stored record assets (.asset): an asset of any registered Asset subclass with its serialized
// fields, as a JSON file
//
//   {"format": "lumenkite-asset", "version": 1, "type": "<class name>", "fields": {...}}
//
// "type" names a class registered with ClassRegistry that derives from Asset and can be created;
// "fields" holds field name → value exactly as the fields of components in scene files
// (docs/scene-format.md: the same reader and writer), references to other assets by asset path.
// Fields left out keep the class's defaults; an unknown field is ignored with a warning; a bad
// value is reported and leaves that field at its default, as in scene files. Once its fields
// are read the asset's onAfterLoad() is called.

#include "engine/assets/Asset.h"
#include "engine/text/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lk {

inline constexpr std::string_view kRecordAssetFormat = "lumenkite-asset";
inline constexpr std::int64_t kRecordAssetFormatVersion = 1;

// Reads a record asset file's text (main thread: it creates the asset). An error, naming
// `assetPath`, when the text is not JSON, not of this format or version, or names no creatable
// asset class. Asset references are resolved through `assets` (absent without one).
Result<std::shared_ptr<Asset>> readRecordAsset(std::string_view text, const std::string& assetPath,
                                               AssetResolver* assets = nullptr);

// The file text of `asset`: its class name and every serialized field. References to assets
// without an asset path are written as null (with a warning).
std::string writeRecordAsset(const Asset& asset);

} // namespace lk
