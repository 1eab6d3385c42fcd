/*
 * Serves assets from bundles by way of two tables: asset path to bundle name, and bundle name to
 * entity. The first look-up fills both from the manifest; a load then opens the asset's bundle and
 * its direct dependencies, and takes the asset or queues a request for it. CheckAsyn completes
 * queued requests, while Clean unloads bundles that no count and no pending request holds. The
 * tables, the counts in the entities and the pending lists are shared by all these steps without a
 * lock, so they belong to one thread.
 */
#include "resources/loaders/ABLoader.h"

#include "core/NumberText.h"
#include "engine/filesystem/FolderSwitch.h"
#include "engine/log/Log.h"
#include "resources/AssetUtility.h"
#include "resources/Manifest.h"
#include "resources/loaders/BundleVerifier.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <vector>

namespace lumenkite {

namespace {

// Elapsed real seconds since `start`, as the shortest decimal text of a float.
std::string secondsSince(std::chrono::steady_clock::time_point start) {
    // A float duration without a ratio counts in seconds, so 250 ms becomes 0.25.
    std::chrono::duration<float> elapsed = std::chrono::steady_clock::now() - start;
    std::string text;
    number::appendShortest(text, elapsed.count());
    return text;
}

} // namespace

void ABLoader::Init() {
    lk::log::error("ABLoader Init");
    // A content update that a crash interrupted is finished (or undone) before anything is read,
    // so the folder holds one whole set of bundles.
    lk::fs::FolderSwitch folder(AssetUtility::AssetBundleInputPath());
    if (auto recovered = folder.recover(); !recovered) {
        lk::log::error("ABLoader: {}", recovered.error());
    } else if (*recovered == lk::fs::FolderSwitch::Recovery::Finished) {
        lk::log::info("ABLoader: finished the content update switch of an earlier run");
    }
    // An empty mResDic is also the signal for lookUp to read the manifest, so clearing it makes
    // the next load start from the folder as recovery left it.
    mResDic.clear();
    mAbDic.clear();
    mLoadingAbDic.clear();
    mLoadingResDic.clear();
}

void ABLoader::InitMainfest() {
    mResDic.clear();
    // Bundles still open are unloaded before their entities go, because clearing the table would
    // drop the entities without calling unload.
    for (auto& entity : mAbDic) {
        entity->Dispose();
    }
    mAbDic.clear();

    std::string file = AssetUtility::AssetBundleInputPath() + AssetUtility::ManifestBundleName();
    // Set before the open, so an attempt that fails counts as well.
    BundleFolderRead = true;
    std::shared_ptr<lk::AssetBundle> bundle = openInstalledBundle(file);
    if (!bundle) {
        return; // the engine has said why
    }
    std::shared_ptr<Manifest> manifest =
        bundle->loadAsset<Manifest>(std::string(AssetUtility::ManifestSavePath));
    if (manifest) {
        std::vector<std::string> problems = manifest->Validate(/*sharedAssetsAllowed=*/true);
        for (const std::string& problem : problems) {
            lk::log::error("ABLoader: the manifest in {} cannot be used: {}", file, problem);
        }
        // Older manifests may name bundles that are gone, or loop: a name without a bundle is
        // skipped at every load, and only direct dependencies are opened, so a loop is harmless.
        for (const std::string& fault : manifest->DependencyProblems()) {
            lk::log::warning("ABLoader: the manifest in {} has a fault that loading skips: {}",
                             file, fault);
        }
        if (problems.empty()) {
            for (const std::string& name : manifest->GetAllAssetBundles()) {
                AbEntity entity;
                entity.mName = name;
                entity.mPath = AssetUtility::AssetBundleInputPath() + name;
                // A bundle for which the manifest gives no dependency list is treated as having
                // none.
                entity.mDepends =
                    manifest->GetAllDependencies(name).value_or(std::vector<std::string>{});
                mAbDic.add(std::move(entity));
                for (std::string& path :
                     manifest->GetAllAssets(name).value_or(std::vector<std::string>{})) {
                    // The assignment overwrites, so a path listed by two bundles is served by the
                    // one that comes later in the manifest.
                    mResDic[std::move(path)] = name;
                }
            }
        }
    } else {
        lk::log::error("ABLoader: {} holds no manifest at {}", file,
                       AssetUtility::ManifestSavePath);
    }
    // Unloading with true takes the manifest object along. By now the names, paths and
    // dependencies have been copied into the tables, so manifest must not be used below this line.
    bundle->unload(true);
}

std::vector<std::string> ABLoader::ListAssets(const std::string& folder) const {
    std::vector<std::string> paths;
    for (const auto& [path, bundle] : mResDic) {
        if (path.starts_with(folder)) {
            paths.push_back(path);
        }
    }
    // A hash map has no dependable order; sorting gives callers the same list for the same
    // manifest.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string ABLoader::LookupRule(const std::string& assetPath) const {
    std::string rule = "the bundle back-end looks '" + assetPath +
                       "' up in the bundle manifest of " + AssetUtility::AssetBundleInputPath();
    // contains guards at, which would throw for an unlisted path. Nothing is loaded here: the
    // answer reflects the tables as they are now.
    rule += mResDic.contains(assetPath)
                ? ", which lists it in bundle '" + mResDic.at(assetPath) + "'"
                : ", which does not list it (is it packed into a bundle? lumenkite pack)";
    return rule;
}

// Resolves in two steps, path to bundle name and name to entity, with a separate message for each
// miss. The returned pointer belongs to mAbDic and is valid until that table is cleared, which a
// fresh manifest read does.
AbEntity* ABLoader::lookUp(const std::string& assetPath) {
    if (mResDic.empty()) {
        InitMainfest();
    }
    auto bundleName = mResDic.find(assetPath);
    if (bundleName == mResDic.end()) {
        lk::log::error("count find this asset name: {}", assetPath);
        return nullptr;
    }
    AbEntity* entity = mAbDic.find(bundleName->second);
    if (entity == nullptr) {
        lk::log::error("count find this assetbundle name: {}", bundleName->second);
    }
    return entity;
}

void ABLoader::loadDependencies(const AbEntity& entity) {
    for (const std::string& name : entity.mDepends) {
        // A name without an entity is skipped, so the asset is still loaded without that
        // dependency.
        if (AbEntity* dependency = mAbDic.find(name)) {
            dependency->Load();
            ++dependency->mRef;
        }
    }
}

std::shared_ptr<lk::Asset> ABLoader::LoadAsset(const std::string& assetPath,
                                               const lk::RecordDesc& type) {
    AbEntity* entity = lookUp(assetPath);
    if (entity == nullptr) {
        return nullptr;
    }
    if (!entity->IsLoaded()) {
        auto start = std::chrono::steady_clock::now();
        entity->Load();
        lk::log::error("abload time: {}", secondsSince(start));
    }
    // Runs even when the bundle was already open, so two loads of an asset in bundle A raise the
    // count of its dependency B to 2. It comes before the asset is taken, so that the bundles the
    // asset refers to are open by then.
    loadDependencies(*entity);
    if (!entity->IsLoaded()) {
        return nullptr; // the bundle file could not be opened; the engine has said why
    }
    auto start = std::chrono::steady_clock::now();
    std::shared_ptr<lk::Asset> asset = entity->mAbAsset->loadAsset(assetPath);
    lk::log::error("loadAsset time: {}", secondsSince(start));
    // An asset of an unrelated class gives null, while one of a derived class is accepted.
    return asset && asset->classDesc().derivesFrom(type) ? asset : nullptr;
}

void ABLoader::LoadAssetAsyn(const std::string& assetPath, const lk::RecordDesc& /*type*/,
                             AssetCallback callBack) {
    AbEntity* entity = lookUp(assetPath);
    if (entity == nullptr) {
        return;
    }
    entity->Load();
    loadDependencies(*entity);
    // Raised before use, so the first request gets the key "1" and each later one its own entry,
    // even for the same path.
    ++mAsynLoadIndex;
    // The operation is given the bundle itself; Clean looks at its mAb to see which bundles are
    // still being read.
    auto operation = std::make_unique<ResAsynLoadOperation>(
        assetPath, entity->IsLoaded() ? entity->mAbAsset : nullptr);
    operation->mCallBack = std::move(callBack);
    operation->mGuid = std::to_string(mAsynLoadIndex);
    if (!operation->mAssetRequest) {
        // The bundle could not be opened: the callback learns of it on the next pass.
        operation->mAssetRequest = lk::AssetRequest::failed(assetPath);
    }
    mLoadingResDic[operation->mGuid] = std::move(operation);
}

void ABLoader::CheckAsyn() {
    finishDoneLoads(mLoadingResDic);
    finishDoneLoads(mLoadingAbDic);
}

void ABLoader::Clean() {
    // A bundle with an asset still loading from it stays until that load has finished;
    // unloading it would hand the load's callback none for an asset that exists.
    std::set<const lk::AssetBundle*> busy;
    for (const auto& [key, operation] : mLoadingResDic) {
        if (operation->mAb) {
            busy.insert(operation->mAb.get());
        }
    }
    // Entities are visited in manifest order and stay in the table, so unloading does not disturb
    // the loop. Suppose A depends on B and was loaded once, giving B a count of 1. Unloading A
    // lowers it to 0, and B goes in the same pass if it comes after A, or in the next one if it
    // comes before.
    for (auto& entity : mAbDic) {
        if (!entity->IsLoaded() || entity->mRef > 0 || busy.contains(entity->mAbAsset.get())) {
            continue;
        }
        for (const std::string& name : entity->mDepends) {
            if (AbEntity* dependency = mAbDic.find(name)) {
                --dependency->mRef;
            }
        }
        entity->Dispose();
    }
}

void ABLoader::Dispose() {
    // The tables keep their entries, with each entity closed and its count at 0.
    for (auto& entity : mAbDic) {
        entity->Dispose();
    }
    finishAllLoads(mLoadingResDic);
    finishAllLoads(mLoadingAbDic);
}

} // namespace lumenkite
