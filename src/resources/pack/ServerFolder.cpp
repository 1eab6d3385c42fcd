/*
 * Publishes a build as one platform's server folder. Bundles, Version.xml and the extra files are
 * gathered in a staging folder, leftover bundles are removed there, and one switch makes the
 * result live. All bundles of the build go in, including the manifest's and those not marked
 * remote. A reported error returns before the switch has succeeded.
 */
#include "resources/pack/ServerFolder.h"

#include "core/TextEncoding.h"
#include "engine/filesystem/FileIO.h"
#include "engine/filesystem/FolderSwitch.h"
#include "resources/AssetUtility.h"

#include <algorithm>
#include <set>

namespace lumenkite::pack {

namespace {

namespace fs = std::filesystem;

// True when `path` already holds the bundle (so its file, and any hard link to it, stays).
bool holds(const fs::path& path, const BuiltBundle& bundle) {
    std::error_code ec;
    // The cheap size comparison spares hashing a file that cannot match. A missing file sets ec
    // and counts as not held.
    if (fs::file_size(path, ec) != bundle.size || ec) {
        return false;
    }
    auto existing = lk::fs::md5HexOfFile(path);
    return existing && *existing == bundle.hash;
}

} // namespace

lk::Result<ServerFolderReport>
writeServerFolder(const BuildResult& build, const fs::path& dir, const std::string& platform,
                  const std::vector<std::pair<std::string, std::string>>& extraFiles) {
    ServerFolderReport report;
    report.folder = dir / platform;
    lk::fs::FolderSwitch folder(report.folder);
    if (auto recovered = folder.recover(); !recovered) {
        return lk::makeError(recovered.error());
    }
    if (auto opened = folder.openStaging(); !opened) {
        return lk::makeError(opened.error());
    }
    const fs::path staging = folder.staging();
    std::set<std::string> produced{std::string(AssetUtility::VersionFileName)};
    for (const BuiltBundle& bundle : build.bundles) {
        // The name is recorded before the skip below, or the later sweep would delete a bundle
        // that was kept.
        produced.insert(bundle.bundleName);
        if (holds(staging / bundle.bundleName, bundle)) {
            continue;
        }
        if (auto written = lk::fs::copyFileAtomic(build.folder / bundle.bundleName,
                                                  staging / bundle.bundleName);
            !written) {
            return lk::makeError(written.error());
        }
    }
    if (auto written = lk::fs::writeFileAtomic(staging / std::string(AssetUtility::VersionFileName),
                                               TextEncoding::UTF8().encode(build.versionXml));
        !written) {
        return lk::makeError(written.error());
    }
    for (const auto& [name, bytes] : extraFiles) {
        if (auto written = lk::fs::writeFileAtomic(staging / name, bytes); !written) {
            return lk::makeError(written.error());
        }
    }
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(staging, ec)) {
        const std::string name = entry.path().filename().string();
        // Only names ending in ".bundle" are swept, so the extra files, which are not in produced,
        // stay as long as their names end otherwise.
        if (!produced.contains(name) && name.ends_with(".bundle")) {
            fs::remove(entry.path(), ec);
            report.removed.push_back(name);
        }
    }
    // Directory order is unspecified; sorting makes the report repeatable.
    std::sort(report.removed.begin(), report.removed.end());
    if (auto switched = folder.switchIntoPlace(); !switched) {
        return lk::makeError(switched.error());
    }
    return report;
}

} // namespace lumenkite::pack
