#pragma once
// The project's art folders that the tower-bed and scenery palettes are built from, and what the
// palettes and the items made from them share: finding a picture by its asset path and sizing a
// widget to its picture.

#include "engine/assets/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Result.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumenkite::ArtFolder {

inline constexpr std::string_view kTheme = "Assets/Art/Theme/";
inline constexpr std::string_view kPlot = "Assets/Art/Plot/";
inline constexpr std::string_view kDecorate = "Assets/Art/Decorate/";
inline constexpr std::string_view kTowerBed = "Assets/Art/TowerBed/";

// The pictures (.png, .jpg, .jpeg) directly inside `folder`, then those directly inside each of
// its subfolders; deeper folders are not visited. Each level is sorted by name, so a palette
// has the same order on every machine; the engine's ".meta" side files and files that are not
// pictures are left out. An error when `folder` cannot be listed.
lk::Result<std::vector<std::filesystem::path>> ScreenFiles(const std::filesystem::path& folder);

// Whether one of `assetPaths` (changed files, "Assets/…") lies below `folder`, at any depth.
bool AnyBelow(const std::vector<std::string>& assetPaths, std::string_view folder);

// The project-relative asset path ("Assets/…", forward slashes) of `file` inside `project`.
std::string AssetPathOf(const std::filesystem::path& file, const std::filesystem::path& project);

// The picture at an asset path from the running project's resource store; null when there is
// none (no store, no such file, not a picture).
std::shared_ptr<lk::Sprite> PictureOf(const std::string& assetPath);

// Shows the picture at `assetPath` in the image on `item`; an image keeps what it shows when
// there is no such picture.
void ShowPicture(lk::SceneObject& item, const std::string& assetPath);

// Gives `item` the size `size` around its centre (pivot and anchors at the middle), as a
// loaded item is shown.
void SetCentredSize(lk::SceneObject& item, lk::Vec2 size);

// The size of the image on `item` (the saved width and height); zero without one.
lk::Vec2 PictureSize(const lk::SceneObject& item);

// Switches the box collider of `item` (if any) on or off. Palette cells lie on the panel,
// outside the map, and keep theirs off: only what is placed on the map takes ray tests.
void EnableCollider(lk::SceneObject& item, bool on);

// Sizes the image on `item` to its picture's natural size, then the box collider of `item` to
// the image's size (depth 0) around the item's origin.
void AdjuctSize(lk::SceneObject& item);

} // namespace lumenkite::ArtFolder
