/*
 * Compares the pack record of the installed bundles with that of the packaged ones and words a
 * warning for the first mismatch it meets. The order of the tests matters: another project's
 * bundles are told of even when no packaged record can be read, and the hashes are compared last,
 * once both records are known to be there.
 */
#include "BundleFreshness.h"

#include "engine/app/Application.h"
#include "resources/AssetUtility.h"
#include "resources/pack/BundleBuilder.h"

#include <filesystem>

namespace lumenkite {

std::optional<std::string> installedBundlesWarning() {
    const lk::app::Application* app = lk::app::Application::current();
    if (app == nullptr) {
        return std::nullopt;
    }
    const std::string installedFolder = AssetUtility::AssetBundleInputPath();
    const std::string packagedFolder = AssetUtility::AssetBundleOutPutPath();
    std::error_code ec;
    // Folder and file name are joined as plain strings, so the separator has to come from one of
    // them. With the error code passed in, a failed lookup counts as "not there" instead of
    // throwing.
    if (!std::filesystem::exists(installedFolder + std::string(AssetUtility::VersionFileName),
                                 ec)) {
        return std::nullopt; // nothing installed: the loader says so itself
    }
    const std::string repack = " (`lumenkite pack` installs the packaged set again)";
    std::optional<pack::PackInfo> installed = pack::readPackInfo(installedFolder);
    std::optional<pack::PackInfo> packaged = pack::readPackInfo(packagedFolder);
    if (installed && installed->projectId != app->projectId()) {
        return "the installed bundles in " + installedFolder + " were built for project '" +
               installed->projectId + "', not this one ('" + app->projectId() + "')" + repack;
    }
    if (!packaged) {
        return std::nullopt;
    }
    if (!installed) {
        return "the installed bundles in " + installedFolder +
               " carry no pack record: they may be older than the packaged ones in " +
               packagedFolder + repack;
    }
    if (installed->contentHash != packaged->contentHash) {
        return "the installed bundles in " + installedFolder +
               " were built from other content than the packaged ones in " + packagedFolder +
               repack;
    }
    return std::nullopt;
}

} // namespace lumenkite
