#pragma once
// The folder a content server serves for one device platform: the bundles of a build and its
// Version.xml, as the content update (src/update) fetches them.
//
//   DIR/<Platform>/Version.xml
//   DIR/<Platform>/<bundle file>...

#include "engine/text/Result.h"
#include "resources/pack/BundleBuilder.h"

#include <filesystem>
#include <string>
#include <utility>

namespace lumenkite::pack {

struct ServerFolderReport {
    std::filesystem::path folder;     // DIR/<Platform>
    std::vector<std::string> removed; // bundles of an earlier build that this one lacks
};

// Replaces DIR/<Platform> with exactly this build, as a whole (lk::fs::FolderSwitch): a server
// reading the folder meanwhile sees the old build or the new one. Unchanged bundles keep their
// files.
// `extraFiles` (name, bytes) go into the same switch: the addressable catalog and its hash.
lk::Result<ServerFolderReport>
writeServerFolder(const BuildResult& build, const std::filesystem::path& dir,
                  const std::string& platform,
                  const std::vector<std::pair<std::string, std::string>>& extraFiles = {});

} // namespace lumenkite::pack
