#pragma once
// Content catalogs: which keys (asset paths, bundle names) lead to which resource locations.
// The format is documented in docs/addressable-assets.md:
//
//   {"format": "lumenkite-catalog", "version": 1, "id": "Android",
//    "remoteCatalog": "{ContentServer}/aa/Android/catalog.json",
//    "locations": [
//      {"key": "scripts.bundle", "provider": "SyncBundleProvider",
//       "internalId": "{PackagedContent}/aa/Android/scripts.bundle",
//       "hash": "<md5 of the file>", "size": 1234},
//      {"key": "Assets/LuaScripts/MainLogic.lua", "provider": "SyncBundledAssetProvider",
//       "internalId": "Assets/LuaScripts/MainLogic.lua", "dependencies": ["scripts.bundle"]}]}
//
// A location's internal id is an asset path ("Assets/…") or a bundle file below one of two
// roots: "{PackagedContent}/" (the application's packaged-content folder) or "{ContentServer}/"
// (the content server's address). Dependencies name keys of other locations of the same catalog,
// in the order they are loaded. A catalog is outside input: the reader refuses, with the reason,
// anything but that shape — unknown members, unsafe paths, dependencies on unknown keys,
// dependency cycles, keys given twice.

#include "engine/text/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lk::addressable {

inline constexpr std::string_view kCatalogFormat = "lumenkite-catalog";
inline constexpr std::int64_t kCatalogVersion = 1;
inline constexpr std::string_view kPackagedContentRoot = "{PackagedContent}/";
inline constexpr std::string_view kContentServerRoot = "{ContentServer}/";
// Catalogs larger than this are refused before they are parsed.
inline constexpr std::size_t kMaxCatalogBytes = 64u << 20;

struct CatalogEntry {
    std::string key;
    std::string provider;
    std::string internalId;
    std::vector<std::string> dependencies;
    std::string hash;       // bundles: MD5 of the bundle file, 32 lower-case hex digits
    std::uint64_t size = 0; // bundles: bytes of the bundle file
};

struct Catalog {
    std::string id;
    std::string remoteCatalog; // where the newer versions are; its hash file is beside it
    std::vector<CatalogEntry> locations;
};

Result<Catalog> parseCatalog(std::string_view text, const std::string& source);
// Compact, members in the order above, so that equal catalogs give equal bytes.
std::string writeCatalog(const Catalog& catalog);

// The hash file's address for a catalog address: the ".json" ending replaced by ".hash".
std::string catalogHashAddress(const std::string& catalogAddress);

} // namespace lk::addressable
