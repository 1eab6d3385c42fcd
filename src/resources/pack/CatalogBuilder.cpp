#include "resources/pack/CatalogBuilder.h"

#include "engine/app/Application.h"
#include "engine/filesystem/FileIO.h"
#include "engine/text/Md5.h"
#include "resources/AssetUtility.h"
#include "resources/addressable/AddressableSetup.h"
#include "resources/addressable/SyncBundleProvider.h"
#include "resources/addressable/SyncBundledAssetProvider.h"

#include <set>

namespace lumenkite::pack {

namespace lka = lk::addressable;

lka::Catalog buildCatalog(const BuildResult& build, bool withServer) {
    const std::string folder = AddressableContentFolder() + "/";
    lka::Catalog catalog;
    catalog.id = AssetUtility::GetRunTimePlatformName().value_or("Desktop");
    if (withServer) {
        catalog.remoteCatalog = std::string(lka::kContentServerRoot) + folder + "catalog.json";
    }
    const std::string manifestBundle = AssetUtility::ManifestBundleName();
    for (const BuiltBundle& bundle : build.bundles) {
        if (bundle.bundleName == manifestBundle) {
            continue; // the bundle back-end's index; addressable content has the catalog
        }
        lka::CatalogEntry entry;
        entry.key = bundle.bundleName;
        entry.provider = SyncBundleProvider::Id;
        entry.internalId = std::string(bundle.remote ? lka::kContentServerRoot
                                                     : lka::kPackagedContentRoot) +
                           folder + bundle.bundleName;
        entry.hash = bundle.hash;
        entry.size = bundle.bytes.size();
        catalog.locations.push_back(std::move(entry));
    }
    for (const BuiltBundle& bundle : build.bundles) {
        if (bundle.bundleName == manifestBundle) {
            continue;
        }
        std::vector<std::string> depends{bundle.bundleName};
        for (std::string& name :
             build.manifest->GetAllDependencies(bundle.bundleName).value_or(std::vector<std::string>{})) {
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

lk::Result<CatalogOutput> writeCatalogContent(const BuildResult& build,
                                              const std::string& serverDir) {
    bool anyRemote = false;
    for (const BuiltBundle& bundle : build.bundles) {
        anyRemote = anyRemote || bundle.remote;
    }
    if (anyRemote && serverDir.empty()) {
        return lk::makeError("the layout has \"remote\" bundles: give the content server's folder "
                             "with --server-dir");
    }
    const lk::app::Application* app = lk::app::Application::current();
    const std::string folder = AddressableContentFolder();
    CatalogOutput output;
    output.packagedFolder = (app->packagedContentFolder() / folder).string() + "/";
    if (!serverDir.empty()) {
        output.serverFolder = (std::filesystem::path(serverDir) / folder).string() + "/";
    }
    const std::string catalogText = lka::writeCatalog(buildCatalog(build, !serverDir.empty()));
    const std::string manifestBundle = AssetUtility::ManifestBundleName();
    std::set<std::string> local;
    std::set<std::string> remote;
    for (const BuiltBundle& bundle : build.bundles) {
        if (bundle.bundleName == manifestBundle) {
            continue;
        }
        const std::string& target = bundle.remote ? output.serverFolder : output.packagedFolder;
        (bundle.remote ? remote : local).insert(bundle.bundleName);
        if (auto written = lk::fs::writeFileAtomic(target + bundle.bundleName, bundle.bytes);
            !written) {
            return lk::makeError(written.error());
        }
    }
    if (auto written = lk::fs::writeFileAtomic(output.packagedFolder + "catalog.json", catalogText);
        !written) {
        return lk::makeError(written.error());
    }
    output.removed = removeStaleBundles(output.packagedFolder, local);
    if (!output.serverFolder.empty()) {
        // The hash file last: a client that sees the new hash finds the catalog it describes.
        for (auto [name, text] : {std::pair{"catalog.json", catalogText},
                                  {"catalog.hash", lk::text::md5Hex(catalogText)}}) {
            if (auto written = lk::fs::writeFileAtomic(output.serverFolder + name, text);
                !written) {
                return lk::makeError(written.error());
            }
        }
        for (std::string& removed : removeStaleBundles(output.serverFolder, remote)) {
            output.removed.push_back(std::move(removed));
        }
    }
    return output;
}

} // namespace lumenkite::pack
