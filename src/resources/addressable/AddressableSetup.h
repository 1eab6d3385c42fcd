#pragma once
// The addressable asset system of the running application, as the host sets it up:
//
//   packaged catalog   <packaged content>/aa/<Platform>/catalog.json  (lumenkite pack --catalog)
//   local bundles      <packaged content>/aa/<Platform>/              ({PackagedContent}/…)
//   content server     the project's content-server address           ({ContentServer}/…)
//   per-user folder    <user data>/addressable/ (catalogs/ and the bundle cache Cache/)
//
// with SyncBundleProvider and SyncBundledAssetProvider added to the system's own providers.

#include "engine/addressable/AddressableSystem.h"
#include "engine/app/Application.h"

#include <memory>
#include <string>

namespace lumenkite {

// "aa/<Platform>": the catalog's folder below the packaged content and the content server.
std::string AddressableContentFolder();

std::unique_ptr<lk::addressable::AddressableSystem>
makeAddressableSystem(const lk::app::Application& app, const std::string& contentServerUrl);

// Makes ResMgr create an AddressableLoader for the Addressable loader type.
void installAddressableLoader();

} // namespace lumenkite
