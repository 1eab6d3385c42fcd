#pragma once
// Which files of a content project each bundle of a layout packs.

#include "engine/text/Result.h"
#include "resources/pack/BundleLayout.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumenkite::pack {

struct BundleContent {
    const BundleSpec* spec = nullptr;
    std::vector<std::string> assets; // asset paths, sorted, each once
};

// The files of each bundle, in layout order. An include entry is an asset path ("Assets/…",
// forward slashes, no "." or ".." parts) of a folder (all regular files below it, hidden files —
// names beginning with "." — left out) or of a file. Errors: an unsafe or missing include, a
// symbolic link, a file that two bundles list, and the manifest's own path (the builder writes
// it).
lk::Result<std::vector<BundleContent>> scanContent(const std::filesystem::path& projectFolder,
                                                   const std::vector<BundleSpec>& layout);

// Empty when `path` is a safe project-relative asset path, else what is wrong with it.
std::string assetPathProblem(std::string_view path);

} // namespace lumenkite::pack
