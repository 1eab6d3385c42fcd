#pragma once
// An opened and checked asset bundle archive (docs/asset-bundles.md): the archive, its bundle
// name and the asset paths it lists. Made on any thread; entry reads are thread-safe.

#include "engine/bundle/PathKeys.h"
#include "engine/bundle/ZipArchive.h"
#include "engine/text/Result.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

// The entry at the archive's root that describes the bundle.
inline constexpr std::string_view kBundleEntryName = "lumenkite-bundle.json";
inline constexpr std::string_view kBundleFormat = "lumenkite-bundle";
inline constexpr std::int64_t kBundleFormatVersion = 1;
// Larger entries are refused before anything is decompressed.
inline constexpr std::uint64_t kMaxBundleEntryBytes = 256ull << 20;
inline constexpr std::uint64_t kMaxBundleListBytes = 16ull << 20;

struct BundleContent {
    std::unique_ptr<ZipArchive> archive;
    std::string name;                // "name" of the bundle entry
    std::vector<std::string> assets; // "assets", in their order
    PathSet assetSet;

    bool contains(std::string_view assetPath) const { return assetSet.contains(assetPath); }
    Result<std::string> read(std::string_view assetPath) const {
        return archive->read(assetPath, kMaxBundleEntryBytes);
    }
};

// Checks an opened archive as a bundle: every entry name safe (relative, no "..", no
// backslash) and unique, a valid bundle entry, every listed asset present. The whole archive is
// refused otherwise, with the reason.
Result<std::shared_ptr<BundleContent>> readBundleContent(std::unique_ptr<ZipArchive> archive);

} // namespace lk
