/*
 * Runs the content check and the download as coroutines on a host component. A check initialises
 * the addressable system, looks for catalog changes, updates catalogs if there are some, then
 * gathers keys and asks for their download size. Each step waits through done() and is judged by
 * failed(), which ends the check on failure. The keys and size stay in static members, and a
 * download starts from them, so a check has to complete first.
 */
#include "update/AssetUpdater.h"

#include "engine/addressable/AddressableSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

namespace lumenkite {

namespace lka = lk::addressable;

namespace {

// The lambda captures its own copy of the handle. An invalid handle also ends the wait, so callers
// must still test validity afterwards.
lk::UntilAwaiter done(const lka::OperationHandle& handle) {
    return lk::waitUntil([handle] { return !handle.isValid() || handle.isDone(); });
}

} // namespace

AssetUpdaterInstance* AssetUpdater::newHost() {
    lk::SceneObject* host = lk::SceneObject::create("AssetUpdater");
    return host->addComponent<AssetUpdaterInstance>();
}

void AssetUpdater::CheckUpdate(std::function<void(std::int32_t, std::int64_t)> callback) {
    mCheckCallBack = std::move(callback);
    AssetUpdaterInstance* host = newHost();
    mono = host;
    host->startTask(BeginCheck());
}

// An invalid handle counts as failed too. Keys and size are reset before the callback runs, so the
// callback already sees the cleared state.
bool AssetUpdater::failed(const lka::OperationHandle& handle, ErrorCode code, const char* step) {
    if (handle.isValid() && handle.status() == lka::OperationStatus::Succeeded) {
        return false;
    }
    lk::log::error("AssetUpdater: {} failed: {}", step,
                   handle.failure().empty() ? std::string("no reason given") : handle.failure());
    mDownloadSize = 0;
    if (mAssetKeys) {
        mAssetKeys->clear();
    }
    if (mCheckCallBack) {
        mCheckCallBack(static_cast<std::int32_t>(code), 0);
    }
    return true;
}

lk::Task AssetUpdater::BeginCheck() {
    if (mAssetKeys) {
        mAssetKeys->clear();
    } else {
        mAssetKeys.emplace();
    }
    lka::AddressableSystem& system = lka::AddressableSystem::get();
    lka::OperationHandle init = system.initialize();
    co_await done(init);
    if (failed(init, ErrorCode::initializeFailed, "the initialisation")) {
        co_return;
    }
    lka::OperationHandle check = system.checkForCatalogUpdates(false);
    co_await done(check);
    if (failed(check, ErrorCode::checkCatalogFailed, "the check for catalog updates")) {
        system.release(check);
        co_return;
    }
    if (!check.resultAs<std::vector<std::string>>().empty()) {
        lka::OperationHandle update = system.updateCatalogs({}, true);
        co_await done(update);
        // An invalid handle is let through here, whereas failed() alone would end the check.
        if (update.isValid() &&
            failed(update, ErrorCode::updateCatalogFailed, "the update of the catalogs")) {
            system.release(check);
            co_return;
        }
    }
    system.release(check);
    // Keys are appended without removing duplicates, so a key found in two locators is listed
    // twice.
    for (const auto& locator : system.resourceLocators()) {
        for (const std::string& key : locator->keys()) {
            mAssetKeys->push_back(key);
        }
    }
    lka::OperationHandle size = system.getDownloadSize(*mAssetKeys);
    co_await done(size);
    if (failed(size, ErrorCode::downloadSizeFailed, "the download size")) {
        co_return;
    }
    // The result is read before the handle is released.
    mDownloadSize = size.resultAs<std::int64_t>();
    system.release(size);
    if (mCheckCallBack) {
        mCheckCallBack(static_cast<std::int32_t>(ErrorCode::none), mDownloadSize);
    }
}

void AssetUpdater::DownloadUpdate(std::function<void(float)> callback) {
    mDownloadCallBack = std::move(callback);
    // With nothing to fetch, such as a size of 0, the callback is stored but not called from here.
    if (!mAssetKeys || mAssetKeys->empty() || mDownloadSize <= 0) {
        return;
    }
    if (!mono) {
        mono = newHost();
    }
    mono->startTask(BeginDownload());
}

lk::Task AssetUpdater::BeginDownload() {
    lka::OperationHandle download = lka::AddressableSystem::get().downloadDependencies(
        *mAssetKeys, lka::MergeMode::Union, false);
    if (download.isDone()) {
        co_return;
    }
    // Progress is reported before the done test, so the finishing frame still gets its call.
    while (true) {
        co_await lk::nextFrame();
        if (mDownloadCallBack) {
            mDownloadCallBack(download.percentComplete());
        }
        if (download.isDone()) {
            break;
        }
    }
    if (download.status() == lka::OperationStatus::Failed) {
        lk::log::error("AssetUpdater: the download failed: {}", download.failure());
    }
}

} // namespace lumenkite
