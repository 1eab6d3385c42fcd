#pragma once
// The addressable catalog of a build (docs/addressables.md): one location per bundle and one per
// asset, keyed by bundle file name and asset path, served by SyncBundleProvider and
// SyncBundledAssetProvider. An asset depends on its own bundle first, then on the bundles that
// bundle depends on.
//
// Bundles of the layout marked "remote" live on the content server ({ContentServer}/aa/<P>/),
// the others in the packaged content ({PackagedContent}/aa/<P>/). With a server folder the
// catalog names its remote copy, "{ContentServer}/aa/<P>/catalog.json", and the server folder
// receives the remote bundles, that copy and its hash file "catalog.hash".

#include "engine/addressable/Catalog.h"
#include "engine/text/Result.h"
#include "resources/pack/BundleBuilder.h"

#include <string>
#include <vector>

namespace lumenkite::pack {

lk::addressable::Catalog buildCatalog(const BuildResult& build, bool withServer);

struct CatalogOutput {
    std::string packagedFolder;
    std::string serverFolder; // empty without a server folder
    std::vector<std::string> removed;
};

// Writes the catalog and the bundles: the local ones (and the catalog) into the packaged
// content's "aa/<P>/", the remote ones with the catalog and its hash into `serverDir`'s
// "aa/<P>/". Refuses remote bundles without a server folder (before anything is written).
lk::Result<CatalogOutput> writeCatalogContent(const BuildResult& build,
                                              const std::string& serverDir);

} // namespace lumenkite::pack
