#pragma once
// The addressable catalog of a build (docs/addressable-assets.md): one location per bundle and one
// per asset, keyed by bundle file name and asset path, served by SyncBundleProvider and
// SyncBundledAssetProvider. An asset depends on its own bundle first, then on the bundles that
// bundle depends on.
//
// Bundles of the layout marked "remote" are on the content server, in the server folder of
// `lumenkite pack --server-dir` ({ContentServer}/<Platform>/); the others are packaged with the
// application ({PackagedContent}/aa/<Platform>/, beside the packaged catalog). With a server, the
// catalog names its remote copy, "{ContentServer}/<Platform>/catalog.json", which the server
// folder receives with its hash file "catalog.hash".

#include "engine/addressable/Catalog.h"
#include "engine/text/Result.h"
#include "resources/pack/BundleBuilder.h"

#include <string>
#include <utility>
#include <vector>

namespace lumenkite::pack {

lk::addressable::Catalog buildCatalog(const BuildResult& build, bool withServer);

struct CatalogOutput {
    std::string packagedFolder;
    std::string catalogText;
};

// The server folder's share of a catalog: "catalog.json" and its hash file "catalog.hash".
std::vector<std::pair<std::string, std::string>> catalogServerFiles(const std::string& catalogText);

// Replaces the packaged content's "aa/<Platform>/" with the catalog and the local bundles (copied
// from the build's folder), as a whole.
lk::Result<CatalogOutput> writePackagedCatalog(const BuildResult& build, bool withServer);

} // namespace lumenkite::pack
