/*
 * Packs a project's content into bundle archives in two phases. Planning reads the layout, scans
 * and reads the content and works out the dependencies, so a fault found there is returned before
 * a file is written. Writing then turns the plan into one archive per bundle, the manifest bundle
 * and the two records. The plan carries the state between the phases, including a result whose
 * manifest still lacks the archive hashes. One entry point writes straight into the folder it is
 * given; the other writes staging copies and switches them in only after all of them are complete.
 * Both need a running application.
 */
#include "resources/pack/BundleBuilder.h"

#include "core/TextEncoding.h"
#include "core/XmlHelper.h"
#include "engine/app/Application.h"
#include "engine/assets/RecordAsset.h"
#include "engine/bundle/BundleContent.h"
#include "engine/filesystem/FileIO.h"
#include "engine/filesystem/FolderSwitch.h"
#include "engine/filesystem/StaleTempFiles.h"
#include "engine/text/Md5.h"
#include "resources/AssetUtility.h"
#include "resources/VersionRecord.h"
#include "resources/pack/BundleLayout.h"
#include "resources/pack/CatalogBuilder.h"
#include "resources/pack/ContentScan.h"
#include "resources/pack/ReferenceScan.h"
#include "resources/pack/ZipArchive.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>

namespace lumenkite::pack {

namespace {

namespace fs = std::filesystem;

// The manifest is read once at start-up: quick to open beats small.
constexpr PressType kManifestCompression = PressType::LZ4;

// The layout's compression names select zip methods here, so an "LZ4" bundle is in fact deflated
// at the fast setting. There is no default case, which lets a compiler warn when an enumerator
// without a case is added.
ZipMethod zipMethod(PressType type) {
    switch (type) {
    case PressType::LZMA:
        return ZipMethod::Xz;
    case PressType::LZ4:
        return ZipMethod::DeflateFast;
    case PressType::None:
        return ZipMethod::Store;
    }
    // Reached only by a value that matches no case above; such a bundle is stored uncompressed.
    return ZipMethod::Store;
}

// ordered_json keeps the members in the order they are assigned, so equal input gives equal bytes.
// dump() throws on text that is not valid UTF-8, so the bundle name and asset paths must be UTF-8.
std::string bundleIndex(const std::string& bundleName, const std::vector<std::string>& assets) {
    nlohmann::ordered_json index;
    index["format"] = "lumenkite-bundle";
    index["version"] = 1;
    index["name"] = bundleName;
    index["assets"] = assets;
    return index.dump();
}

// The archive, written to `file`: the index entry first, then each asset under its asset path,
// read from the project as the archive is written.
lk::Result<BuiltBundle> writeArchive(std::string name, const std::vector<std::string>& assets,
                                     const fs::path& project, const fs::path& folder,
                                     PressType compression,
                                     const std::string* inMemoryAsset = nullptr) {
    BuiltBundle built;
    // `name` is moved from here on; the code below has to use built.name, in the error messages
    // too.
    built.name = std::move(name);
    built.bundleName = AssetUtility::BundleNameFormat(built.name);
    built.assetCount = assets.size();
    std::vector<ZipFileEntry> entries;
    // An entry carries either its bytes (second member) or the file to read them from (third
    // member), with the other left empty. The index has no file in the project, so it is passed as
    // bytes.
    entries.push_back({std::string(BundleIndexEntry), bundleIndex(built.bundleName, assets), {}});
    std::error_code ec;
    for (const std::string& asset : assets) {
        // With inMemoryAsset set, each path in `assets` would get that same text, so a caller
        // passing it should give a single path.
        if (inMemoryAsset != nullptr) {
            entries.push_back({asset, *inMemoryAsset, {}});
            built.contentBytes += inMemoryAsset->size();
        } else {
            entries.push_back({asset, {}, project / asset});
            built.contentBytes += fs::file_size(project / asset, ec);
        }
    }
    const fs::path file = folder / built.bundleName;
    if (auto written = writeZipFile(file, entries, zipMethod(compression)); !written) {
        return lk::makeError("bundle \"" + built.name + "\": " + written.error());
    }
    // The digest is taken from the finished file, so it covers the archive as it lies on disk and
    // not the content that went in. It must stay after writeZipFile.
    auto digest = lk::fs::md5HexOfFile(file);
    if (!digest) {
        return lk::makeError("bundle \"" + built.name + "\": " + digest.error());
    }
    built.hash = std::move(*digest);
    built.size = fs::file_size(file, ec);
    return built;
}

// The bundles each bundle depends on, directly or through another bundle, in layout order, its
// own left out: a loader opens exactly these before taking an asset out of it.
std::vector<std::vector<std::string>>
findDependencies(const std::vector<BundleContent>& contents,
                 const std::map<std::string, std::vector<std::string>>& referencesOf) {
    // Looks up a bundle's index in `contents` by asset path. The indexes, not the names, are used
    // until the end, because their order is the order of the result.
    std::map<std::string, std::size_t> bundleOf;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        for (const std::string& asset : contents[i].assets) {
            bundleOf[asset] = i;
        }
    }
    std::vector<std::set<std::size_t>> direct(contents.size());
    for (std::size_t i = 0; i < contents.size(); ++i) {
        for (const std::string& asset : contents[i].assets) {
            auto references = referencesOf.find(asset);
            if (references == referencesOf.end()) {
                continue;
            }
            for (const std::string& reference : references->second) {
                auto holder = bundleOf.find(reference);
                // A reference to a path that no bundle holds adds nothing and raises no error
                // here, and a reference inside the same bundle needs no dependency.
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
        // With bundle 0 referring to 1, and 1 to 2, the walk for 0 starts with [1], reaches 1,
        // adds 2 and reaches it, so bundle 0 depends on both 1 and 2 although it names only 1.
        std::vector<std::size_t> toVisit(direct[i].begin(), direct[i].end());
        while (!toVisit.empty()) {
            std::size_t next = toVisit.back();
            toVisit.pop_back();
            // Skipping i keeps a bundle out of its own list even when a cycle leads back to it.
            // Two bundles that refer to each other still list one another, so the cycle stays
            // visible in the result.
            if (next == i || !reached.insert(next).second) {
                continue;
            }
            toVisit.insert(toVisit.end(), direct[next].begin(), direct[next].end());
        }
        // The set iterates by ascending index, so the names come out in the order of `contents`
        // however the walk went.
        for (std::size_t j : reached) {
            depends[i].push_back(AssetUtility::BundleNameFormat(contents[j].spec->name));
        }
    }
    return depends;
}

// Takes the hashes and sizes from the built bundles, so it can only run once the archives exist.
// The record holds sizes as float, which is exact for whole numbers up to 16,777,216 and rounded
// above that.
std::string versionRecord(const std::vector<BuiltBundle>& bundles) {
    AseetBundle record;
    for (const BuiltBundle& bundle : bundles) {
        record.items.push_back({bundle.bundleName, bundle.hash, static_cast<float>(bundle.size)});
    }
    return XmlHelper::XmlSerialize(&record, &TextEncoding::UTF8());
}

// readPackInfo looks up "projectId" and "contentHash" by these names and wants both as strings;
// change the two functions together.
std::string packInfoText(const std::string& projectId, const std::string& contentHash) {
    nlohmann::ordered_json info;
    info["format"] = "lumenkite-pack";
    info["version"] = 1;
    info["projectId"] = projectId;
    info["contentHash"] = contentHash;
    return info.dump() + "\n";
}

// What the read pass learns of the content, one file at a time.
struct ContentFacts {
    std::map<std::string, std::vector<std::string>> referencesOf; // files that refer to others
    // Gathered over all files instead of stopping at the first; planBuild refuses to go on when
    // there is one.
    std::vector<std::string> problems;
    std::string contentHash;
    std::size_t files = 0;
    std::uintmax_t bytes = 0;
};

// Goes over the content twice: first only for the sizes, so that the first progress call already
// has full totals, then to read each file. A file that is too large or unreadable ends the pass at
// once, while problems inside a file are collected so that they can be shown together.
lk::Result<ContentFacts> readContent(const fs::path& project,
                                     const std::vector<BundleContent>& contents,
                                     const PackOptions& options) {
    ContentFacts facts;
    PackProgress progress;
    std::error_code ec;
    for (const BundleContent& content : contents) {
        progress.filesTotal += content.assets.size();
        for (const std::string& asset : content.assets) {
            const std::uintmax_t size = fs::file_size(project / asset, ec);
            // On failure file_size returns the largest value of its type, which would wrap the
            // sum, so such a file counts as 0 here. The read below reports it if it cannot be
            // opened.
            progress.bytesTotal += ec ? 0 : size;
        }
    }
    lk::text::Md5Hasher contentHasher;
    for (const BundleContent& content : contents) {
        for (const std::string& asset : content.assets) {
            // The loader refuses larger entries, so such a bundle would be useless; checked
            // before the file is read.
            if (std::uintmax_t size = fs::file_size(project / asset, ec);
                !ec && size > lk::kMaxBundleEntryBytes) {
                // A file of exactly the limit passes. Shifting by 20 bits rounds down to whole
                // MiB: 3,500,000 bytes are shown as 3 MiB.
                return lk::makeError("bundle \"" + content.spec->name + "\": " + asset + " is " +
                                     std::to_string(size >> 20) +
                                     " MiB, more than the loader takes for one asset (" +
                                     std::to_string(lk::kMaxBundleEntryBytes >> 20) + " MiB)");
            }
            auto bytes = lk::fs::readFile(project / asset);
            if (!bytes) {
                return lk::makeError("bundle \"" + content.spec->name + "\": " + bytes.error());
            }
            if (options.check) {
                std::vector<std::string> found = options.check(asset, *bytes);
                facts.problems.insert(facts.problems.end(), found.begin(), found.end());
            }
            // A file whose references cannot be read becomes one more problem, not an immediate
            // error. A file without references gets no entry, which findDependencies takes as
            // nothing to follow.
            auto references = referencedAssets(asset, *bytes);
            if (!references) {
                facts.problems.push_back(references.error());
            } else if (!references->empty()) {
                facts.referencesOf.emplace(asset, std::move(*references));
            }
            contentHasher.update(asset);
            // The zero byte separates the path from the digest, so that the end of one cannot be
            // taken for the start of the other. The length must be given, because a view made from
            // the plain literal would be empty. Files are hashed in the order of `contents`, so
            // that order has to be stable for the hash to be.
            contentHasher.update(std::string_view("\0", 1));
            contentHasher.update(lk::text::md5Hex(*bytes) + "\n");
            ++facts.files;
            facts.bytes += bytes->size();
            if (options.progress) {
                progress.filesRead = facts.files;
                progress.bytesRead = facts.bytes;
                options.progress(progress);
            }
        }
    }
    facts.contentHash = lk::text::toHex(contentHasher.finish());
    return facts;
}

// Expects at least one problem; a single one reads "1 problem in the content", three read "3
// problems in the content", with each on its own indented line.
std::string problemList(const std::vector<std::string>& problems) {
    std::string text = std::to_string(problems.size()) +
                       (problems.size() == 1 ? " problem" : " problems") +
                       " in the content (nothing was packed; --no-check skips the checks):";
    for (const std::string& problem : problems) {
        text += "\n  " + problem;
    }
    return text;
}

// Decides which files belong to a set: openSetStaging deletes these from a staging copy, and
// installing copies only these. A new kind of output file must be added here, or old ones would
// linger and new ones would not be installed. The comparison is case-sensitive.
bool isSetFile(const std::string& name) {
    return name.ends_with(".bundle") || name == AssetUtility::VersionFileName ||
           name == PackInfoFileName;
}

// Hands the checked build from planBuild to writeBuild, which moves the result out, so a plan
// serves for one write. It may be moved but not copied: a copy's contents would still point into
// the first plan's layout.
struct BuildPlan {
    fs::path project;
    // The contents point into the layout; moving the vector keeps its elements where they are.
    std::vector<BundleSpec> layout;
    std::vector<BundleContent> contents;
    ContentFacts facts;
    BuildResult result; // filled in up to the files: manifest, content hash, counts
};

// Everything that can be found wrong before a file is written: the layout, the content (read
// once, a file at a time) and the bundles' dependencies.
lk::Result<BuildPlan> planBuild(const PackOptions& options) {
    const lk::app::Application* app = lk::app::Application::current();
    // Thrown, not returned, so a caller that only tests the Result does not handle this case.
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
        // File names are compared, not layout names, because the manifest archive goes into the
        // same folder and two archives cannot share one path.
        if (AssetUtility::BundleNameFormat(spec.name) == manifestBundle) {
            return lk::makeError("the bundle name \"" + spec.name +
                                 "\" is the manifest bundle's; choose another");
        }
    }
    auto contents = scanContent(project, *layout);
    if (!contents) {
        return lk::makeError(contents.error());
    }
    auto facts = readContent(project, *contents, options);
    if (!facts) {
        return lk::makeError(facts.error());
    }
    // This has to stop the build before the dependencies are computed: a file whose references
    // could not be read is absent from referencesOf, and its bundle would seem to need less than
    // it does.
    if (!facts->problems.empty()) {
        return lk::makeError(problemList(facts->problems));
    }
    const std::vector<std::vector<std::string>> depends =
        findDependencies(*contents, facts->referencesOf);

    BuildPlan plan;
    plan.project = project;
    plan.layout = std::move(*layout);
    plan.contents = std::move(*contents);
    BuildResult& result = plan.result;
    result.contentHash = facts->contentHash;
    result.files = facts->files;
    result.contentBytes = facts->bytes;
    result.manifest = std::make_shared<Manifest>();
    result.manifest->setAssetPath(std::string(AssetUtility::ManifestSavePath));
    // Entries are added in the order of `contents`. depends[i] is matched by that index here, and
    // writeBuild later uses the same index to put each hash into mBundles.
    for (std::size_t i = 0; i < plan.contents.size(); ++i) {
        const BundleContent& content = plan.contents[i];
        Manifest::Bundle entry;
        entry.bundleName = AssetUtility::BundleNameFormat(content.spec->name);
        for (const std::string& asset : content.assets) {
            entry.assets.push_back({asset});
        }
        entry.depends = depends[i];
        result.manifest->AddBundle(std::move(entry));
    }
    // Both checks run before either is reported, so one error lists the faults of the entries
    // along with those of the dependencies.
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
    return plan;
}

// Writes a planned build's files into `folder`: the archives, Version.xml, PackInfo.json.
lk::Result<BuildResult> writeBuild(BuildPlan& plan, const fs::path& folder,
                                   const PackOptions& options) {
    const lk::app::Application* app = lk::app::Application::current();
    const fs::path& project = plan.project;
    const std::vector<BundleContent>* contents = &plan.contents;
    BuildResult& result = plan.result;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A folder that already exists is no error for create_directories, so this catches only a
    // folder that could not be made.
    if (ec) {
        return lk::makeError("cannot create " + folder.string() + ": " + ec.message());
    }
    PackProgress progress;
    progress.stage = PackProgress::Stage::Writing;
    // The extra one is the manifest bundle, which is not part of the plan's contents.
    progress.bundlesTotal = contents->size() + 1;
    auto written = [&](const BuiltBundle& bundle) {
        ++progress.bundlesWritten;
        progress.bytesWritten += bundle.size;
        progress.bytesPacked += bundle.contentBytes;
        progress.bytesTotal = result.contentBytes;
        // Points into result.bundles, where the next push_back may move the elements. A progress
        // callback should use the bundle during the call and not keep the pointer.
        progress.bundle = &bundle;
        if (options.progress) {
            options.progress(progress);
        }
    };
    for (std::size_t i = 0; i < contents->size(); ++i) {
        const BundleContent& content = (*contents)[i];
        auto built = writeArchive(content.spec->name, content.assets, project, folder,
                                  content.spec->compression);
        if (!built) {
            return lk::makeError(built.error());
        }
        // The manifest records each archive's hash, so the content bundles have to be written
        // before the manifest can be turned into text.
        result.manifest->mBundles[i].hash = built->hash;
        built->remote = content.spec->remote;
        result.bundles.push_back(std::move(*built));
        written(result.bundles.back());
    }
    // The loop has filled in the hashes by now, so this is the earliest point to serialize. The
    // hook has to run before writeRecordAsset, and its counterpart OnAfterDeserialize follows once
    // the bundle is written.
    result.manifest->OnBeforeSerialize();
    const std::string manifestPath(AssetUtility::ManifestSavePath);
    const std::string manifestText = lk::writeRecordAsset(*result.manifest);
    // The manifest path serves as the bundle's name and as its only asset. The bytes come from
    // manifestText, so no such file has to exist in the project.
    auto built = writeArchive(manifestPath, {manifestPath}, project, folder, kManifestCompression,
                              &manifestText);
    if (!built) {
        return lk::makeError(built.error());
    }
    result.bundles.push_back(std::move(*built));
    written(result.bundles.back());
    result.manifest->OnAfterDeserialize();
    // Made after the manifest bundle has joined result.bundles, so the record lists that bundle
    // too. The manifest cannot hold the hash of its own archive; the record does.
    result.versionXml = versionRecord(result.bundles);
    if (auto saved = lk::fs::writeFileAtomic(folder / std::string(AssetUtility::VersionFileName),
                                             TextEncoding::UTF8().encode(result.versionXml));
        !saved) {
        return lk::makeError(saved.error());
    }
    // Written last, so in a folder that started empty its presence means the archives and the
    // version record were written before it.
    if (auto saved = lk::fs::writeFileAtomic(folder / std::string(PackInfoFileName),
                                             packInfoText(app->projectId(), result.contentHash));
        !saved) {
        return lk::makeError(saved.error());
    }
    result.folder = folder;
    // `result` is a reference into the plan, so without the move the whole result would be copied.
    return std::move(result);
}

} // namespace

// Works without staging: files already in `folder` are not cleared first, and an error partway
// leaves the archives written so far. Pass a fresh folder where that matters.
lk::Result<BuildResult> buildBundles(const fs::path& folder, const PackOptions& options) {
    auto plan = planBuild(options);
    if (!plan) {
        return lk::makeError(plan.error());
    }
    return writeBuild(*plan, folder, options);
}

namespace {

// A bundle folder this pack is about to switch: put right what an interrupted pack or update
// left, clear stale temporary files, and open a staging copy without the old set's files (what
// else the folder holds is kept).
lk::Result<void> openSetStaging(lk::fs::FolderSwitch& folder) {
    if (auto recovered = folder.recover(); !recovered) {
        return lk::makeError(recovered.error());
    }
    // Done on the live folder after recovery and before the copy is opened, so that stale files
    // are not carried into staging.
    lk::fs::removeStaleTempFiles(folder.live());
    if (auto opened = folder.openStaging(); !opened) {
        return lk::makeError(opened.error());
    }
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.staging(), ec)) {
        // Without this, a bundle since dropped from the layout would live on in the new set.
        if (isSetFile(entry.path().filename().string())) {
            fs::remove(entry.path(), ec);
        }
    }
    return {};
}

} // namespace

lk::Result<PackReport> pack(const PackOptions& options) {
    auto plan = planBuild(options);
    if (!plan) {
        return lk::makeError(plan.error()); // nothing was touched
    }
    // Refused before a bundle folder is opened. A remote bundle matters only to the catalog, so
    // without one it is packed like the others.
    if (options.catalog && !options.withServer) {
        for (const BundleContent& content : plan->contents) {
            if (content.spec->remote) {
                return lk::makeError("the bundle \"" + content.spec->name +
                                     "\" is \"remote\": give the content server's folder with "
                                     "--server-dir");
            }
        }
    }
    PackReport report;
    report.outputFolder = AssetUtility::AssetBundleOutPutPath();
    lk::fs::FolderSwitch output(report.outputFolder);
    if (auto opened = openSetStaging(output); !opened) {
        return lk::makeError(opened.error());
    }
    // Only the staging copy has been written to at this point, so discarding it on an error leaves
    // the live folder with its old set.
    auto build = writeBuild(*plan, output.staging(), options);
    if (!build) {
        (void)output.discardStaging();
        return lk::makeError(build.error());
    }
    report.build = std::move(*build);

    std::set<std::string> produced;
    for (const BuiltBundle& bundle : report.build.bundles) {
        produced.insert(bundle.bundleName);
    }
    std::error_code ec;
    // Must run before the switch, while the live folder still holds the old set. With a.bundle and
    // b.bundle there and only a.bundle built now, b.bundle is listed. This only reports; the file
    // goes away because staging was opened without it.
    for (const fs::directory_entry& entry : fs::directory_iterator(output.live(), ec)) {
        const std::string file = entry.path().filename().string();
        if (file.ends_with(".bundle") && !produced.contains(file)) {
            report.removed.push_back(file);
        }
    }
    // Directory order is unspecified, so sorting makes the report the same from run to run.
    std::sort(report.removed.begin(), report.removed.end());

    // Declared out here because the staged install folder has to outlive the block below until its
    // own switch; an empty value means nothing is installed.
    std::optional<lk::fs::FolderSwitch> install;
    if (options.install) {
        report.installFolder = AssetUtility::AssetBundleInputPath();
        install.emplace(report.installFolder);
        // Called on the spot, so that each failure inside leads to the single place below that
        // discards both staging copies.
        auto copied = [&]() -> lk::Result<void> {
            if (auto opened = openSetStaging(*install); !opened) {
                return opened;
            }
            for (const fs::directory_entry& entry : fs::directory_iterator(output.staging(), ec)) {
                const std::string name = entry.path().filename().string();
                // The output's staging copy also holds unrelated files kept from the old folder,
                // and those stay out of the install folder.
                if (!isSetFile(name)) {
                    continue;
                }
                if (auto copy = lk::fs::copyFileAtomic(entry.path(), install->staging() / name);
                    !copy) {
                    return copy;
                }
            }
            return {};
        }();
        if (!copied) {
            (void)output.discardStaging();
            (void)install->discardStaging();
            return lk::makeError(copied.error());
        }
    }
    // The packaged set first: a kill between the two switches leaves the installed set old but
    // whole, which `run --loader bundles` notices (PackInfo.json).
    if (auto switched = output.switchIntoPlace(); !switched) {
        return lk::makeError(switched.error());
    }
    // Until now this named the staging folder. It has to be corrected before the catalog step,
    // which is handed this build.
    report.build.folder = output.live();
    if (install) {
        if (auto switched = install->switchIntoPlace(); !switched) {
            return lk::makeError(switched.error());
        }
    }
    if (options.catalog) {
        auto catalog = writePackagedCatalog(report.build, options.withServer);
        if (!catalog) {
            return lk::makeError(catalog.error());
        }
        report.catalogFolder = catalog->packagedFolder;
        report.catalogText = std::move(catalog->catalogText);
    }
    return report;
}

// An absent, unreadable or malformed record gives the same empty result, so a caller cannot tell
// these cases apart.
std::optional<PackInfo> readPackInfo(const fs::path& folder) {
    auto text = lk::fs::readFile(folder / std::string(PackInfoFileName));
    if (!text) {
        return std::nullopt;
    }
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // fails the test below.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    // The order matters: contains() comes before operator[], because on a const object looking up
    // a missing key is undefined behaviour.
    if (!json.is_object() || !json.contains("projectId") || !json.contains("contentHash") ||
        !json["projectId"].is_string() || !json["contentHash"].is_string()) {
        return std::nullopt;
    }
    return PackInfo{json["projectId"].get<std::string>(), json["contentHash"].get<std::string>()};
}

} // namespace lumenkite::pack
