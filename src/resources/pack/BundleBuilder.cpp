#include "resources/pack/BundleBuilder.h"

#include "core/TextEncoding.h"
#include "core/XmlHelper.h"
#include "engine/app/Application.h"
#include "engine/assets/RecordAsset.h"
#include "engine/bundle/BundleContent.h"
#include "engine/filesystem/FileIO.h"
#include "resources/AssetUtility.h"
#include "resources/VersionRecord.h"
#include "resources/pack/BundleLayout.h"
#include "resources/pack/ContentScan.h"
#include "resources/pack/ReferenceScan.h"
#include "resources/pack/ZipArchive.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace lumenkite::pack {

namespace {

namespace fs = std::filesystem;

// The manifest is read once at start-up: quick to open beats small.
constexpr PressType kManifestCompression = PressType::LZ4;

ZipMethod zipMethod(PressType type) {
    switch (type) {
    case PressType::LZMA:
        return ZipMethod::Xz;
    case PressType::LZ4:
        return ZipMethod::DeflateFast;
    case PressType::None:
        return ZipMethod::Store;
    }
    return ZipMethod::Store;
}

std::string bundleIndex(const std::string& bundleName, const std::vector<std::string>& assets) {
    nlohmann::ordered_json index;
    index["format"] = "lumenkite-bundle";
    index["version"] = 1;
    index["name"] = bundleName;
    index["assets"] = assets;
    return index.dump();
}

// The archive: the index entry first, then each asset under its asset path, in the order given.
lk::Result<BuiltBundle> buildArchive(std::string name, const std::vector<std::string>& assets,
                                     const std::map<std::string, std::string>& bytesByPath,
                                     PressType compression) {
    BuiltBundle built;
    built.name = std::move(name);
    built.bundleName = AssetUtility::BundleNameFormat(built.name);
    built.assetCount = assets.size();
    std::vector<ZipEntry> entries;
    entries.push_back({std::string(BundleIndexEntry), bundleIndex(built.bundleName, assets)});
    for (const std::string& asset : assets) {
        entries.push_back({asset, bytesByPath.at(asset)});
    }
    auto archive = writeZip(entries, zipMethod(compression));
    if (!archive) {
        return lk::makeError("bundle \"" + built.name + "\": " + archive.error());
    }
    built.bytes = std::move(*archive);
    built.hash = AssetUtility::BytesFormatToMD5(std::as_bytes(std::span(built.bytes)));
    return built;
}

// The bundles each bundle depends on, directly or through another bundle, in layout order, its
// own left out: a loader opens exactly these before taking an asset out of it.
lk::Result<std::vector<std::vector<std::string>>>
findDependencies(const std::vector<BundleContent>& contents,
                 const std::map<std::string, std::string>& bytesByPath) {
    std::map<std::string, std::size_t> bundleOf;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        for (const std::string& asset : contents[i].assets) {
            bundleOf[asset] = i;
        }
    }
    std::vector<std::set<std::size_t>> direct(contents.size());
    for (std::size_t i = 0; i < contents.size(); ++i) {
        for (const std::string& asset : contents[i].assets) {
            auto references = referencedAssets(asset, bytesByPath.at(asset));
            if (!references) {
                return lk::makeError("bundle \"" + contents[i].spec->name +
                                     "\": " + references.error());
            }
            for (const std::string& reference : *references) {
                auto holder = bundleOf.find(reference);
                if (holder != bundleOf.end() && holder->second != i) {
                    direct[i].insert(holder->second);
                }
            }
        }
    }
    std::vector<std::vector<std::string>> depends(contents.size());
    for (std::size_t i = 0; i < contents.size(); ++i) {
        // Everything reachable from i; the visited set keeps a cycle (reported later) finite.
        std::set<std::size_t> reached;
        std::vector<std::size_t> toVisit(direct[i].begin(), direct[i].end());
        while (!toVisit.empty()) {
            std::size_t next = toVisit.back();
            toVisit.pop_back();
            if (next == i || !reached.insert(next).second) {
                continue;
            }
            toVisit.insert(toVisit.end(), direct[next].begin(), direct[next].end());
        }
        for (std::size_t j : reached) {
            depends[i].push_back(AssetUtility::BundleNameFormat(contents[j].spec->name));
        }
    }
    return depends;
}

std::string versionRecord(const std::vector<BuiltBundle>& bundles) {
    AseetBundle record;
    for (const BuiltBundle& bundle : bundles) {
        record.items.push_back(
            {bundle.bundleName, bundle.hash, static_cast<float>(bundle.bytes.size())});
    }
    return XmlHelper::XmlSerialize(&record, &TextEncoding::UTF8());
}

lk::Result<void> writeAll(const std::string& folder, const BuildResult& build) {
    for (const BuiltBundle& bundle : build.bundles) {
        if (auto written = lk::fs::writeFileAtomic(folder + bundle.bundleName, bundle.bytes);
            !written) {
            return written;
        }
    }
    return lk::fs::writeFileAtomic(folder + std::string(AssetUtility::VersionFileName),
                                   TextEncoding::UTF8().encode(build.versionXml));
}

} // namespace

lk::Result<BuildResult> buildBundles() {
    const lk::app::Application* app = lk::app::Application::current();
    if (app == nullptr) {
        throw std::logic_error("pack::buildBundles needs a running application");
    }
    const fs::path project = app->projectFolder();
    auto layout = readBundleLayout(project);
    if (!layout) {
        return lk::makeError(layout.error());
    }
    if (layout->empty()) {
        return lk::makeError(
            (project / "ProjectSettings" / "project.json").string() +
            " has no bundle layout: add \"bundles\": [{\"name\": ..., \"include\": [...]}]");
    }
    const std::string manifestBundle = AssetUtility::ManifestBundleName();
    for (const BundleSpec& spec : *layout) {
        if (AssetUtility::BundleNameFormat(spec.name) == manifestBundle) {
            return lk::makeError("the bundle name \"" + spec.name +
                                 "\" is the manifest bundle's; choose another");
        }
    }
    auto contents = scanContent(project, *layout);
    if (!contents) {
        return lk::makeError(contents.error());
    }

    std::map<std::string, std::string> bytesByPath;
    for (const BundleContent& content : *contents) {
        for (const std::string& asset : content.assets) {
            // The loader refuses larger entries, so such a bundle would be useless; checked
            // before the file is read.
            std::error_code ec;
            if (std::uintmax_t size = fs::file_size(project / asset, ec);
                !ec && size > lk::kMaxBundleEntryBytes) {
                return lk::makeError("bundle \"" + content.spec->name + "\": " + asset + " is " +
                                     std::to_string(size >> 20) +
                                     " MiB, more than the loader takes for one asset (" +
                                     std::to_string(lk::kMaxBundleEntryBytes >> 20) + " MiB)");
            }
            auto bytes = lk::fs::readFile(project / asset);
            if (!bytes) {
                return lk::makeError("bundle \"" + content.spec->name + "\": " + bytes.error());
            }
            bytesByPath.emplace(asset, std::move(*bytes));
        }
    }
    auto depends = findDependencies(*contents, bytesByPath);
    if (!depends) {
        return lk::makeError(depends.error());
    }

    BuildResult result;
    result.manifest = std::make_shared<Manifest>();
    result.manifest->setAssetPath(std::string(AssetUtility::ManifestSavePath));
    for (std::size_t i = 0; i < contents->size(); ++i) {
        const BundleContent& content = (*contents)[i];
        Manifest::Bundle entry;
        entry.bundleName = AssetUtility::BundleNameFormat(content.spec->name);
        for (const std::string& asset : content.assets) {
            entry.assets.push_back({asset});
        }
        entry.depends = (*depends)[i];
        result.manifest->AddBundle(std::move(entry));
    }
    std::vector<std::string> problems = result.manifest->Validate();
    for (std::string& fault : result.manifest->DependencyProblems()) {
        problems.push_back(std::move(fault));
    }
    if (!problems.empty()) {
        std::string text = "the bundles cannot be built:";
        for (const std::string& problem : problems) {
            text += "\n  " + problem;
        }
        return lk::makeError(text);
    }

    for (std::size_t i = 0; i < contents->size(); ++i) {
        const BundleContent& content = (*contents)[i];
        auto built = buildArchive(content.spec->name, content.assets, bytesByPath,
                                  content.spec->compression);
        if (!built) {
            return lk::makeError(built.error());
        }
        result.manifest->mBundles[i].hash = built->hash;
        result.bundles.push_back(std::move(*built));
    }
    result.manifest->OnBeforeSerialize();
    const std::string manifestPath(AssetUtility::ManifestSavePath);
    std::map<std::string, std::string> manifestFile{
        {manifestPath, lk::writeRecordAsset(*result.manifest)}};
    auto built = buildArchive(manifestPath, {manifestPath}, manifestFile, kManifestCompression);
    if (!built) {
        return lk::makeError(built.error());
    }
    result.bundles.push_back(std::move(*built));
    result.manifest->OnAfterDeserialize();
    result.versionXml = versionRecord(result.bundles);
    return result;
}

lk::Result<PackReport> pack(const PackOptions& options) {
    auto build = buildBundles();
    if (!build) {
        return lk::makeError(build.error());
    }
    PackReport report;
    report.build = std::move(*build);
    report.outputFolder = AssetUtility::AssetBundleOutPutPath();
    if (auto written = writeAll(report.outputFolder, report.build); !written) {
        return lk::makeError(written.error());
    }
    std::set<std::string> produced;
    for (const BuiltBundle& bundle : report.build.bundles) {
        produced.insert(bundle.bundleName);
    }
    std::error_code ec;
    std::vector<fs::path> stale;
    for (const fs::directory_entry& entry : fs::directory_iterator(report.outputFolder, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.ends_with(".bundle") && entry.is_regular_file(ec) && !produced.contains(file)) {
            stale.push_back(entry.path());
        }
    }
    std::sort(stale.begin(), stale.end());
    for (const fs::path& path : stale) {
        if (fs::remove(path, ec)) {
            report.removed.push_back(path.filename().string());
        }
    }
    if (options.install) {
        report.installFolder = AssetUtility::AssetBundleInputPath();
        if (auto written = writeAll(report.installFolder, report.build); !written) {
            return lk::makeError(written.error());
        }
    }
    return report;
}

} // namespace lumenkite::pack
