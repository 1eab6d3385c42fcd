#pragma once
// Builds a content project's asset bundles (docs/content-pipeline.md): one zip archive per
// bundle of the layout, the manifest bundle, and the version record "Version.xml", into the
// running application's packaged bundle folder (AssetUtility::AssetBundleOutPutPath) and, when
// installing, its per-user bundle folder (AssetUtility::AssetBundleInputPath).
//
// Everything is read, checked and built in memory first; files are written only when the whole
// build has succeeded, each one atomically. Rebuilding unchanged content gives the same bytes.

#include "engine/text/Result.h"
#include "resources/Manifest.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lumenkite::pack {

// The root entry of every bundle archive: {"format":"lumenkite-bundle","version":1,
// "name":"<bundle file name>","assets":["<asset path>", ...]}.
inline constexpr std::string_view BundleIndexEntry = "lumenkite-bundle.json";

struct BuiltBundle {
    std::string name;       // the layout's name ("tables"); the manifest path for its bundle
    std::string bundleName; // the file name: AssetUtility::BundleNameFormat(name)
    std::string hash;       // MD5 of the archive's bytes
    std::string bytes;      // the archive
    std::size_t assetCount = 0;
};

struct BuildResult {
    std::vector<BuiltBundle> bundles;   // layout order, the manifest bundle last
    std::shared_ptr<Manifest> manifest; // as stored in the manifest bundle
    std::string versionXml;             // the version record's text
};

// Builds everything in memory from the project of the running application. An error names the
// bundle, file or setting at fault: a bad layout, an unreadable or malformed file, a file in
// two bundles, a dependency cycle.
lk::Result<BuildResult> buildBundles();

struct PackOptions {
    bool install = true; // also copy into the per-user bundle folder
};

struct PackReport {
    BuildResult build;
    std::string outputFolder;
    std::string installFolder;        // empty when not installed
    std::vector<std::string> removed; // stale bundle files taken out of the output folder
};

// buildBundles, then writes the bundles and "Version.xml" into the output folder (and the
// per-user folder when installing). Bundle files ("*.bundle") in the output folder that this
// build does not produce are removed, so the packaged folder holds exactly one build.
lk::Result<PackReport> pack(const PackOptions& options);

} // namespace lumenkite::pack
