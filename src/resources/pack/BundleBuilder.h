#pragma once
// Builds a content project's asset bundles (docs/content-pipeline.md): one zip archive per
// bundle of the layout, the manifest bundle, the version record "Version.xml" and the pack
// record "PackInfo.json", into the running application's packaged bundle folder
// (AssetUtility::AssetBundleOutPutPath) and, when installing, its per-user bundle folder
// (AssetUtility::AssetBundleInputPath).
//
// The content is streamed: each file is read once to check it and find its references, then
// read again by the archive writer, so memory holds about one file at a time, whatever the size
// of the project. Each folder's new set is built in a staging folder and switched in with a
// rename (lk::fs::FolderSwitch): a reader, or a pack killed at any moment, sees the old set or
// the new one, never a mix. Rebuilding unchanged content gives the same bytes.

#include "engine/text/Result.h"
#include "resources/Manifest.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumenkite::pack {

// The root entry of every bundle archive: {"format":"lumenkite-bundle","version":1,
// "name":"<bundle file name>","assets":["<asset path>", ...]}.
inline constexpr std::string_view BundleIndexEntry = "lumenkite-bundle.json";

// Beside Version.xml: {"format":"lumenkite-pack","version":1,"projectId":...,
// "contentHash":...}, what the set was built from (readPackInfo).
inline constexpr std::string_view PackInfoFileName = "PackInfo.json";

struct BuiltBundle {
    std::string name;        // the layout's name ("tables"); the manifest path for its bundle
    std::string bundleName;  // the file name: AssetUtility::BundleNameFormat(name)
    std::string hash;        // MD5 of the archive's bytes
    std::uintmax_t size = 0; // the archive's size in bytes
    std::size_t assetCount = 0;
    std::uintmax_t contentBytes = 0; // the packed files' size
    bool remote =
        false; // served by the content server (the layout's "remote", addressable catalogs)
};

struct BuildResult {
    std::vector<BuiltBundle> bundles;   // layout order, the manifest bundle last
    std::shared_ptr<Manifest> manifest; // as stored in the manifest bundle
    std::string versionXml;             // the version record's text
    // MD5 over every packed file's path and content digest: equal exactly when two builds
    // packed the same content.
    std::string contentHash;
    std::filesystem::path folder;    // where the files are: the packaged folder after pack()
    std::size_t files = 0;           // content files packed
    std::uintmax_t contentBytes = 0; // their total size
};

// Where a pack is, for progress displays.
struct PackProgress {
    enum class Stage { Reading, Writing };
    Stage stage = Stage::Reading;
    std::size_t filesRead = 0;
    std::size_t filesTotal = 0;
    std::uintmax_t bytesRead = 0;
    std::uintmax_t bytesTotal = 0; // all content files together
    std::size_t bundlesWritten = 0;
    std::size_t bundlesTotal = 0;
    std::uintmax_t bytesWritten = 0;     // archives written so far
    std::uintmax_t bytesPacked = 0;      // content bytes in the archives written so far
    const BuiltBundle* bundle = nullptr; // the bundle just written (Writing)
};

// Checks one content file as the pack reads it: the problems found, each "path:line: what".
using ContentChecker =
    std::function<std::vector<std::string>(const std::string& assetPath, std::string_view bytes)>;

struct PackOptions {
    bool install = true;  // also switch the per-user bundle folder to the new set
    ContentChecker check; // none: no content checks
    std::function<void(const PackProgress&)> progress;
    bool catalog = false;    // also build the addressable catalog (CatalogBuilder.h)
    bool withServer = false; // the catalog names a content server (pack --server-dir)
};

// Builds the bundles of the running application's project into `folder` (created if missing):
// the archives, "Version.xml" and "PackInfo.json". An error names the bundle, file or setting
// at fault: a bad layout, an unreadable file, a file in two bundles, a dependency cycle; content
// problems (the checker's, templates and atlases that do not parse) are listed all together.
lk::Result<BuildResult> buildBundles(const std::filesystem::path& folder,
                                     const PackOptions& options = {});

struct PackReport {
    BuildResult build;
    std::string outputFolder;
    std::string installFolder;        // empty when not installed
    std::vector<std::string> removed; // bundle files of the old packaged set not rebuilt
    std::string catalogFolder;        // the packaged catalog's folder; empty without a catalog
    std::string catalogText;          // the catalog, for the server folder
};

// Plans the build (all checks, nothing written), then builds into a staging copy of the
// packaged folder and switches it in (lk::fs::FolderSwitch); when installing, the per-user
// folder the same way. Files of the old folders that are no part of a set (neither "*.bundle"
// nor the records) are kept. What an interrupted pack left, and stale temporary files, are
// cleared first. When anything fails, no folder changes; when the checks fail, none is made.
lk::Result<PackReport> pack(const PackOptions& options);

struct PackInfo {
    std::string projectId;
    std::string contentHash;
};

// The pack record of a bundle folder; none when it has none or it does not parse.
std::optional<PackInfo> readPackInfo(const std::filesystem::path& folder);

} // namespace lumenkite::pack
