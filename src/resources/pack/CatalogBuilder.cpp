/*
 * Maps a finished build to an addressable catalog and installs that catalog with the local
 * bundles. buildCatalog only computes; writePackagedCatalog serializes its result, fills a staging
 * folder, switches it into place and hands the same text back in CatalogOutput. catalogServerFiles
 * turns catalog text into the pair of files for the server folder. The manifest bundle is left out
 * of both the catalog and the packaged folder.
 */
#include "resources/pack/CatalogBuilder.h"

#include "engine/app/Application.h"
#include "engine/filesystem/FileIO.h"
#include "engine/filesystem/FolderSwitch.h"
#include "engine/filesystem/StaleTempFiles.h"
#include "engine/text/Md5.h"
#include "resources/AssetUtility.h"
#include "resources/addressable/AddressableSetup.h"
#include "resources/addressable/SyncBundleProvider.h"
#include "resources/addressable/SyncBundledAssetProvider.h"

#include <set>

namespace lumenkite::pack {

namespace lka = lk::addressable;

// Locations of bundles come first, then those of assets. build.manifest must be set, since it is
// dereferenced for the bundles below. withServer only decides whether remoteCatalog is filled;
// bundles marked remote get server ids either way.
lka::Catalog buildCatalog(const BuildResult& build, bool withServer) {
    const std::string platform = AssetUtility::GetRunTimePlatformName().value_or("");
    const std::string localFolder =
        std::string(lka::kPackagedContentRoot) + AddressableContentFolder() + "/";
    const std::string remoteFolder = std::string(lka::kContentServerRoot) + platform + "/";
    lka::Catalog catalog;
    catalog.id = platform;
    if (withServer) {
        catalog.remoteCatalog = remoteFolder + "catalog.json";
    }
    const std::string manifestBundle = AssetUtility::ManifestBundleName();
    for (const BuiltBundle& bundle : build.bundles) {
        if (bundle.bundleName == manifestBundle) {
            continue; // the bundle back-end's index; addressable content has the catalog
        }
        lka::CatalogEntry entry;
        entry.key = bundle.bundleName;
        entry.provider = SyncBundleProvider::Id;
        entry.internalId = (bundle.remote ? remoteFolder : localFolder) + bundle.bundleName;
        entry.hash = bundle.hash;
        entry.size = bundle.size;
        catalog.locations.push_back(std::move(entry));
    }
    for (const BuiltBundle& bundle : build.bundles) {
        if (bundle.bundleName == manifestBundle) {
            continue;
        }
        // The bundle itself leads the list, then what the manifest reports: for a.bundle needing
        // b.bundle, each asset of a.bundle gets {a.bundle, b.bundle}. A failed lookup counts as an
        // empty list.
        std::vector<std::string> depends{bundle.bundleName};
        for (std::string& name : build.manifest->GetAllDependencies(bundle.bundleName)
                                     .value_or(std::vector<std::string>{})) {
            depends.push_back(std::move(name));
        }
        for (const std::string& asset :
             build.manifest->GetAllAssets(bundle.bundleName).value_or(std::vector<std::string>{})) {
            catalog.locations.push_back(
                {asset, SyncBundledAssetProvider::Id, asset, depends, {}, 0});
        }
    }
    return catalog;
}

std::vector<std::pair<std::string, std::string>>
catalogServerFiles(const std::string& catalogText) {
    // The hash is taken over exactly the bytes stored as catalog.json, so both must come from one
    // text.
    return {{"catalog.json", catalogText}, {"catalog.hash", lk::text::md5Hex(catalogText)}};
}

// Needs a current Application, whose packaged content folder is the base of the output path.
lk::Result<CatalogOutput> writePackagedCatalog(const BuildResult& build, bool withServer) {
    const lk::app::Application* app = lk::app::Application::current();
    CatalogOutput output;
    output.packagedFolder =
        (app->packagedContentFolder() / AddressableContentFolder()).string() + "/";
    output.catalogText = lka::writeCatalog(buildCatalog(build, withServer));
    // The catalog and its bundles change together: staged, then switched in whole.
    lk::fs::FolderSwitch folder(output.packagedFolder);
    if (auto recovered = folder.recover(); !recovered) {
        return lk::makeError(recovered.error());
    }
    lk::fs::removeStaleTempFiles(folder.live());
    if (auto opened = folder.openStaging(); !opened) {
        return lk::makeError(opened.error());
    }
    const std::filesystem::path staging = folder.staging();
    std::error_code ec;
    // Staging can start with files of the earlier folder. Removing its bundles and catalog keeps a
    // bundle that was dropped, or is now remote, from being packaged again; other files stay.
    for (const auto& entry : std::filesystem::directory_iterator(staging, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".bundle") || name == "catalog.json") {
            std::filesystem::remove(entry.path(), ec);
        }
    }
    const std::string manifestBundle = AssetUtility::ManifestBundleName();
    // The lambda gives the copies and the catalog write one shared result, so a failure in either
    // reaches the single place that discards staging.
    auto written = [&]() -> lk::Result<void> {
        for (const BuiltBundle& bundle : build.bundles) {
            if (bundle.bundleName == manifestBundle || bundle.remote) {
                continue;
            }
            if (auto copy = lk::fs::copyFileAtomic(build.folder / bundle.bundleName,
                                                   staging / bundle.bundleName);
                !copy) {
                return copy;
            }
        }
        return lk::fs::writeFileAtomic(staging / "catalog.json", output.catalogText);
    }();
    if (!written) {
        (void)folder.discardStaging();
        return lk::makeError(written.error());
    }
    if (auto switched = folder.switchIntoPlace(); !switched) {
        return lk::makeError(switched.error());
    }
    return output;
}

} // namespace lumenkite::pack
