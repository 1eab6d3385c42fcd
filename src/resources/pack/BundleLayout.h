#pragma once
// The bundle layout of a content project: the "bundles" member of ProjectSettings/project.json.
//
//   "bundles": [
//     {"name": "tables", "include": ["Assets/AssetBundle/TableConfige/"]},
//     {"name": "ui", "include": ["Assets/AssetBundle/Atlas/", "Assets/Art/UI/"],
//      "compression": "LZ4"}
//   ]
//
// "name": the bundle's name, any non-empty text, unique; its file is BundleNameFormat(name).
// "include": asset paths of folders (ending in "/") or single files; at least one.
// "compression": "LZMA" (the default), "LZ4" or "None" (PressType).
// "remote": true for a bundle the content server serves to the addressable system (pack
//   --catalog --server-dir); false (the default) packages it with the application.

#include "engine/text/Result.h"
#include "resources/ABSetting.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumenkite::pack {

struct BundleSpec {
    std::string name;
    std::vector<std::string> include;
    PressType compression = PressType::LZMA;
    bool remote = false;
};

// The layout of the project in `projectFolder`; an error names the file and what is wrong. A
// project whose settings have no "bundles" member has an empty layout.
lk::Result<std::vector<BundleSpec>> readBundleLayout(const std::filesystem::path& projectFolder);

// The same from the settings file's text; `fileName` is used in messages.
lk::Result<std::vector<BundleSpec>> parseBundleLayout(std::string_view settingsText,
                                                      const std::string& fileName);

} // namespace lumenkite::pack
