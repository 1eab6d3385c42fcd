/*
 * Builds the addressable system from the application's folders and the server address, and hooks
 * the addressable back-end into ResMgr. The two steps are separate: one returns a system the
 * caller owns, the other sets a static factory, which has to be in place before ResMgr::Init picks
 * its back-end.
 */
#include "resources/addressable/AddressableSetup.h"

#include "resources/AssetUtility.h"
#include "resources/ResMgr.h"
#include "resources/addressable/SyncBundleProvider.h"
#include "resources/addressable/SyncBundledAssetProvider.h"
#include "resources/loaders/AddressableLoader.h"

namespace lumenkite {

std::string AddressableContentFolder() {
    return "aa/" + AssetUtility::GetRunTimePlatformName().value_or("");
}

std::unique_ptr<lk::addressable::AddressableSystem>
makeAddressableSystem(const lk::app::Application& app, const std::string& contentServerUrl) {
    std::string server = contentServerUrl;
    // Catalog addresses bring their own slash after the server root, so "host/cdn//" becomes
    // "host/cdn". A text of slashes alone ends up empty, which also ends the loop.
    while (server.ends_with('/')) {
        server.pop_back();
    }
    const std::filesystem::path folder = app.packagedContentFolder() / AddressableContentFolder();
    lk::addressable::AddressableSettings settings;
    settings.packagedCatalog = folder / "catalog.json";
    settings.roots.packagedContent = app.packagedContentFolder().string();
    settings.roots.contentServer = server;
    settings.userFolder = app.userDataFolder() / "addressable";
    auto system = std::make_unique<lk::addressable::AddressableSystem>(std::move(settings));
    system->addProvider(std::make_shared<SyncBundleProvider>());
    system->addProvider(std::make_shared<SyncBundledAssetProvider>());
    return system;
}

void installAddressableLoader() {
    ResMgr::AddressableLoaderFactory = [] { return std::make_unique<AddressableLoader>(); };
}

} // namespace lumenkite
