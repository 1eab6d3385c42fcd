/*
 * Brings the bundles up to date in a staging folder, which then replaces the live set as a whole.
 * BeginResCheck runs the steps in order: open staging, copy packaged bundles, load the local
 * record, compare it with the server's, download, finish. The steps pass results through members,
 * and a failure sets outcome_, which stops the later steps and makes finish keep the staging
 * folder for the next run. Each downloaded file enters the staging record at once, so an
 * interrupted run can go on. While one download is being checked, the next may already be
 * requested.
 */
#include "update/ABUpdater.h"

#include "engine/filesystem/FileIO.h"
#include "engine/filesystem/StaleTempFiles.h"
#include "engine/log/Log.h"
#include "engine/text/Md5.h"
#include "resources/AssetUtility.h"
#include "resources/BundleFileName.h"
#include "resources/loaders/ABLoader.h"
#include "update/ContentServer.h"
#include "update/VersionDocument.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <thread>
#include <utility>

namespace lumenkite {

namespace {

namespace fs = std::filesystem;

// The error-code overload makes a path that cannot be examined count as no folder instead of
// throwing; isFile does the same.
bool isFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool isFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The regular, visible files directly in `folder`, by name.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened yields the end iterator here, so the result is an empty list,
    // not an error.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && !name.starts_with('.')) {
            names.push_back(name);
        }
    }
    // Directory order is unspecified; sorting makes the packaged files get copied in the same
    // order on every run.
    std::sort(names.begin(), names.end());
    return names;
}

// A server may not send more than it announced; the float Size is exact up to 2^24 bytes, so
// the bound leaves room for its rounding.
std::uint64_t byteLimit(float size) {
    // A Size of 100,000,000 allows about 100,014,096 bytes: 0.01 percent more, then 4096. The
    // fixed part keeps the limit above zero for an empty file.
    return static_cast<std::uint64_t>(std::ceil(static_cast<double>(size) * 1.0001)) + 4096;
}

bool isTransient(const lk::WebRequest& request) {
    switch (request.result()) {
    case lk::WebResult::ConnectionError:
    case lk::WebResult::Timeout:
        return true;
    case lk::WebResult::ProtocolError:
        // A 5xx, or a reply cut short or garbled on the way; a 4xx will not mend itself.
        return request.responseCode() >= 500 || request.responseCode() < 400;
    // Success lands here as well, so callers test for it first and take false to mean that another
    // try is pointless.
    default:
        return false;
    }
}

std::chrono::milliseconds backoff(int failures) {
    // The first failure waits firstBackoff and each further one twice as long, up to the cap. With
    // 1 s and a cap of 5 s the waits would be 1, 2, 4, 5, 5. The loop stops at the cap, so a high
    // count cannot overflow the value.
    auto wait = ABUpdater::Policy.firstBackoff;
    for (int i = 1; i < failures && wait < ABUpdater::Policy.maxBackoff; ++i) {
        wait *= 2;
    }
    return std::min(wait, ABUpdater::Policy.maxBackoff);
}

double seconds(std::chrono::milliseconds ms) {
    return static_cast<double>(ms.count()) / 1000.0;
}

} // namespace

void ABUpdater::start() {
    startTask(BeginResCheck());
}

// A failed run keeps switch_, so this still names the staging folder afterwards; it is empty
// before the first run and after one that ended well.
fs::path ABUpdater::stagingFolder() const {
    return switch_ != nullptr ? switch_->staging() : fs::path();
}

fs::path ABUpdater::recordPath() const {
    // During a run the staging copy's record; outside one the live record itself.
    return switch_ != nullptr ? switch_->staging() / std::string(AssetUtility::VersionFileName)
                              : fs::path(AssetUtility::VersionInputPath());
}

// While this is true the live folder must stay as it is: beginStaging skips recovery and clean-up,
// BeginResCheck does not switch after the shift, and finish only marks the staged set as ready.
bool ABUpdater::loaderUsesFolder() const {
    return ABLoader::BundleFolderRead;
}

void ABUpdater::fail(std::string message) {
    // The first failure is the one reported; later ones are dropped without a log line, and an
    // outcome already reached is not overwritten.
    if (outcome_ != Outcome::Running) {
        return;
    }
    failure_ = std::move(message);
    outcome_ = Outcome::Failed;
    lk::log::error("content update stopped: {}. The installed bundles are unchanged.", failure_);
}

bool ABUpdater::beginStaging() {
    switch_ = std::make_unique<lk::fs::FolderSwitch>(AssetUtility::AssetBundleInputPath());
    if (!loaderUsesFolder()) {
        if (auto recovered = switch_->recover(); !recovered) {
            fail(recovered.error());
            return false;
        }
        // The updater owns the folder now: writes killed half-way leave temporary files.
        lk::fs::removeStaleTempFiles(switch_->live());
    }
    if (auto opened = switch_->openStaging(); !opened) {
        fail(opened.error());
        return false;
    }
    // A staging folder taken over from an earlier run counts as a change. Otherwise finish would
    // discard it when this run has nothing left to download.
    changed_ = switch_->reusedStaging();
    if (changed_) {
        lk::log::info("content update: going on with the staging folder {} of an earlier run",
                      switch_->staging().string());
        dropUnflushedFiles();
    }
    return true;
}

// Files staged by an earlier run were not flushed one by one; after a power loss one may hold
// other bytes than its record says. The staged files that differ from the live set are checked
// again, and a file that fails is removed, so it is fetched anew.
void ABUpdater::dropUnflushedFiles() {
    const fs::path staging = switch_->staging();
    const std::string recordName(AssetUtility::VersionFileName);
    auto stagedRecord = version::load(staging / recordName);
    if (!stagedRecord) {
        return; // read (or replaced) by ResVersionCheck
    }
    std::map<std::string, std::string> live;
    // Without a readable live record the map stays empty, and each safely named file that the
    // staged record lists and the folder holds is hashed.
    if (auto liveRecord = version::load(switch_->live() / recordName); liveRecord) {
        live = version::hashes(**liveRecord);
    }
    for (const auto& [name, hash] : version::hashes(**stagedRecord)) {
        auto known = live.find(name);
        // A file whose hash equals the live record's is not read again, which keeps this check
        // short. A missing file needs no removal, and a name that is unsafe as a file name is
        // never used to open or delete anything.
        if ((known != live.end() && known->second == hash) || !isFile(staging / name) ||
            !unsafeBundleFileNameReason(name).empty()) {
            continue;
        }
        auto bytes = lk::fs::readFile(staging / name);
        if (!bytes || lk::text::md5Hex(*bytes) != hash) {
            lk::log::warning("content update: the staged {} does not match its record; it is "
                             "fetched again",
                             name);
            std::error_code ec;
            // The record keeps its entry for the file. The gap shows in ResListCheck, which tests
            // the staging folder for the file itself as well as passing on the recorded hashes.
            fs::remove(staging / name, ec);
        }
    }
}

lk::Task ABUpdater::BeginResCheck() {
    // The one failure that bypasses finish: no step has run yet, and fail has already set the
    // outcome.
    if (!beginStaging()) {
        co_return;
    }
    if (ResShiftCheck()) {
        co_await ResShift();
    }
    if (outcome_ == Outcome::Running && changed_ && shifted_ > 0 && !loaderUsesFolder()) {
        // The packaged bundles make a whole set on their own: an offline first start can use
        // them even if the server cannot be reached now.
        if (auto switched = switch_->switchIntoPlace(); !switched) {
            fail(switched.error());
        } else if (auto reopened = switch_->openStaging(); !reopened) {
            fail(reopened.error());
        } else {
            // The packaged set is live now and the new staging folder holds no change yet. If
            // nothing is downloaded, finish discards that folder and still reports Updated,
            // because shifted_ is above zero.
            changed_ = false;
        }
    }
    if (outcome_ == Outcome::Running) {
        co_await ResVersionCheck();
    }
    if (outcome_ == Outcome::Running) {
        co_await ResListCheck();
    }
    if (outcome_ == Outcome::Running) {
        co_await ResUpLoad();
    }
    finish();
}

bool ABUpdater::ResShiftCheck() const {
    const fs::path packaged = AssetUtility::AssetBundleOutPutPath();
    if (!isFolder(packaged)) {
        // A missing folder also answers true; ResShift makes the same test and returns at once.
        // Only an existing folder without entries skips the shift.
        return true;
    }
    std::error_code ec;
    return fs::directory_iterator(packaged, ec) != fs::directory_iterator();
}

lk::Task ABUpdater::ResShift() {
    const fs::path packaged = AssetUtility::AssetBundleOutPutPath();
    const fs::path staging = switch_->staging();
    const std::string recordName(AssetUtility::VersionFileName);
    if (!isFolder(packaged)) {
        co_return;
    }
    // Without a local record the packaged one comes first: it describes the packaged files.
    if (!isFile(staging / recordName) && isFile(packaged / recordName)) {
        if (auto copied = lk::fs::copyFileAtomic(packaged / recordName, staging / recordName,
                                                 lk::fs::Flush::Later);
            !copied) {
            fail(copied.error());
            co_return;
        }
        changed_ = true;
        // Gives up the frame after the record, as the loop below does after each file it copies,
        // so a large packaged set does not block one frame.
        co_await lk::nextFrame();
    }
    std::shared_ptr<pugi::xml_document> packagedRecord;
    if (auto read = version::load(packaged / recordName); read) {
        packagedRecord = *read;
    }
    auto local = version::load(staging / recordName);
    // UpdateLocalVersion edits and saves this document, so it has to match the staging folder
    // before the first file is recorded.
    mVersion = local ? *local : version::makeEmpty();
    for (const std::string& name : filesIn(packaged)) {
        if (name == recordName || isFile(staging / name)) {
            continue; // a bundle already there (downloaded or shifted before) is never replaced
        }
        if (auto copied =
                lk::fs::copyFileAtomic(packaged / name, staging / name, lk::fs::Flush::Later);
            !copied) {
            fail(copied.error());
            co_return;
        }
        changed_ = true;
        // Recorded as the packaged record has it, when the local record lacks the name. Files
        // the packaged record does not list (its pack record) are copied, not recorded.
        const pugi::xml_node root = mVersion->child(version::kRoot);
        const pugi::xml_node source =
            packagedRecord ? packagedRecord->child(version::kRoot)
                                 .find_child_by_attribute(version::kItem, "Name", name.c_str())
                           : pugi::xml_node();
        shifted_ += source ? 1 : 0; // bundles; the pack record is not one
        if (root && source && !root.find_child_by_attribute(version::kItem, "Name", name.c_str())) {
            // The empty second member is not read by UpdateLocalVersion; a packaged file has no
            // download address to give.
            UpdateLocalVersion(
                {name, {}, source.attribute("Hash").value(), source.attribute("Size").as_float()});
        }
        co_await lk::nextFrame();
    }
    mVersion.reset(); // read again by ResVersionCheck
}

// Leaves mVersion set on each path, which ResListCheck relies on when it dereferences it. An empty
// record has no hashes, so no bundle on the server's list can pass as already present.
lk::Task ABUpdater::ResVersionCheck() {
    const fs::path path = recordPath();
    if (!isFile(path)) {
        lk::log::info("content update: no local version record at {}; every bundle is fetched",
                      path.string());
        mVersion = version::makeEmpty();
        co_return;
    }
    auto read = version::load(path);
    if (!read) {
        lk::log::warning("content update: {}; it is written anew and every bundle is fetched",
                         read.error());
        mVersion = version::makeEmpty();
        co_return;
    }
    mVersion = *read;
    co_return;
}

lk::Task ABUpdater::ResListCheck() {
    if (!ContentServer::Address) {
        lk::log::warning("content update: no content server is set (--content-url, ${} or "
                         "\"contentServer\" in ProjectSettings/project.json); nothing to download",
                         ContentServer::kEnvironmentVariable);
        // Not a failure: mResUpdateList stays unset, ResUpLoad returns at once, and finish still
        // puts in place whatever the shift or an earlier run staged.
        co_return;
    }
    const std::string platform = AssetUtility::GetRunTimePlatformName().value_or("");
    const std::string url =
        ContentServer::fileUrl(*ContentServer::Address, platform, AssetUtility::VersionFileName);
    std::shared_ptr<lk::WebRequest> request;
    // The first attempt is not a retry, so a Policy.retries of 3 allows four requests: failures 0,
    // 1 and 2 wait and go round again, and 3 gives up.
    for (int failures = 0;; ++failures) {
        request = lk::WebRequest::get(url);
        request->setTimeout(
            std::chrono::duration_cast<std::chrono::milliseconds>(Policy.stallTimeout));
        request->send();
        // Published while it runs so that waitForWork can block on it, and cleared as soon as it
        // has ended.
        listRequest_ = request;
        co_await request;
        listRequest_.reset();
        if (request->result() == lk::WebResult::Success) {
            break;
        }
        if (request->responseCode() >= 400) {
            lk::log::error(url + " Load Fail");
        }
        if (!isTransient(*request) || failures >= Policy.retries) {
            fail(fmt::format("the content server's version record {}: {}", url, request->error()));
            co_return;
        }
        lk::log::warning("content update: {}: {}; trying again in {} s", url, request->error(),
                         seconds(backoff(failures + 1)));
        co_await lk::waitRealSeconds(seconds(backoff(failures + 1)));
    }
    const fs::path staging = switch_->staging();
    // The hashes say what the record claims and the callback says what is really in the staging
    // folder; a recorded bundle may have been removed by dropUnflushedFiles.
    auto list = ContentServer::updateList(
        request->text(), url, version::hashes(*mVersion),
        [&staging](const std::string& name) { return isFile(staging / name); },
        *ContentServer::Address, platform);
    if (!list) {
        fail(list.error());
        co_return;
    }
    totalBytes_ = 0;
    for (const ResUpdateItem& item : *list) {
        totalBytes_ += item.ResSize;
    }
    // From here on the list must not be changed or moved while downloads run, because currentItem_
    // and aheadItem_ point to its elements.
    mResUpdateList = std::move(*list);
}

lk::Task ABUpdater::ResUpLoad() {
    if (!mResUpdateList || mResUpdateList->empty()) {
        co_return;
    }
    mCurUpLoadSize = 0;
    const std::vector<ResUpdateItem>& list = *mResUpdateList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        currentItem_ = &list[i];
        // Bundles are finished strictly in list order. The following one is passed along so that
        // fetch can request it early; the last bundle gets null.
        co_await fetch(list[i], i + 1 < list.size() ? &list[i + 1] : nullptr);
        currentItem_ = nullptr;
        // A bundle skipped for a 4xx reply leaves the outcome at Running, so the remaining ones
        // are still fetched and kept in staging; finish turns the skips into a failure.
        if (outcome_ != Outcome::Running) {
            co_await dropRequestedAhead();
            co_return;
        }
    }
}

std::shared_ptr<lk::WebRequest> ABUpdater::sendDownload(const ResUpdateItem& item) const {
    auto request = lk::WebRequest::get(item.ResUrl);
    // Downloads straight into the staging folder and can go on from bytes an earlier attempt left
    // there. The expected hash is part of the request, so Success means that the content matched,
    // and a mismatch is reported apart from other errors.
    request->resumableDownloadToFile(switch_->staging() / item.ResName)
        .setStallTimeout(Policy.stallTimeout)
        .setMaxDownloadBytes(byteLimit(item.ResSize))
        .setExpectedMd5(item.ResHash)
        .setFlushLater();
    request->send();
    return request;
}

void ABUpdater::keepDownloaded(const ResUpdateItem& item) {
    // Saved after each bundle, so a run that is cut off loses at most the files still under way.
    // If the save fails, fail sets the outcome and ResUpLoad stops after this bundle.
    UpdateLocalVersion(item);
    // Adds the announced size, not the bytes received, so retries and resumed parts do not distort
    // the progress.
    mCurUpLoadSize += item.ResSize;
    ++downloaded_;
    changed_ = true;
}

lk::Task ABUpdater::dropRequestedAhead() {
    if (aheadRequest_ == nullptr) {
        co_return;
    }
    // Kept in aheadRequest_ until it has ended: the run is not finished before.
    const std::shared_ptr<lk::WebRequest> request = aheadRequest_;
    const ResUpdateItem* item = aheadItem_;
    // An abort only asks the request to stop; its result can be read once the await below has
    // returned.
    request->abort();
    co_await request;
    aheadRequest_.reset();
    aheadItem_ = nullptr;
    receivedBefore_ += request->downloadedBytes();
    if (request->result() == lk::WebResult::Success) {
        // It was placed before the abort reached it: recorded, so the record and the staged
        // files agree.
        keepDownloaded(*item);
    }
}

lk::Task ABUpdater::fetch(const ResUpdateItem& item, const ResUpdateItem* next) {
    bool restarted = false; // a resumed file that failed its check is fetched once more whole
    for (int failures = 0;;) {
        std::shared_ptr<lk::WebRequest> request;
        // Compares addresses, which identify the list element. Both members are cleared on
        // take-over, so a retry of this bundle sends a request of its own.
        if (aheadItem_ == &item) {
            request = std::exchange(aheadRequest_, nullptr); // its first attempt, sent ahead
            aheadItem_ = nullptr;
        } else {
            request = sendDownload(item);
        }
        currentRequest_ = request;
        if (next != nullptr && aheadRequest_ == nullptr) {
            // Once the body is in, only checking and placing the file remain, and the connection
            // can already serve the next bundle. A request that ends without a body also wakes
            // this wait, but then nothing is sent ahead.
            co_await lk::waitUntil(
                [&request] { return request->isDone() || request->bodyReceived(); });
            // Not after a resumed file: if its check fails, it is fetched again first.
            if (request->bodyReceived() && request->resumedFrom() == 0) {
                aheadItem_ = next;
                aheadRequest_ = sendDownload(*next);
            }
        }
        co_await request;
        // Together with the next line this moves the request's bytes from the running part to the
        // finished part. No await lies between them, so receivedBytes never counts them twice or
        // misses them.
        currentRequest_.reset();
        receivedBefore_ += request->downloadedBytes();

        if (request->result() == lk::WebResult::Success) {
            keepDownloaded(item);
            co_return;
        }
        if (request->responseCode() >= 400) {
            lk::log::error(item.ResUrl + " Load Fail");
        }
        if (request->md5Mismatch()) {
            // This round does not count as a failure and has no wait. The flag limits it to one,
            // and a mismatch in a file fetched from its first byte stops the run at once.
            if (request->resumedFrom() > 0 && !restarted) {
                restarted = true; // the kept part may be of an older file
                lk::log::warning("content update: {} resumed from byte {} does not match its "
                                 "hash; fetching it whole",
                                 item.ResName, request->resumedFrom());
                continue;
            }
            fail(fmt::format("{}: {}; the file is refused", item.ResUrl, request->error()));
            co_return;
        }
        // The server has answered that it will not deliver this file, so it is noted without
        // retries and the run goes on to the next bundle.
        if (request->responseCode() >= 400 && request->responseCode() < 500) {
            lk::log::error("content update: {} skipped ({})", item.ResName, request->error());
            skipped_.push_back(item.ResName);
            co_return;
        }
        // Counted before the test, so the limit is the same as in ResListCheck: with 3 retries the
        // fourth failure ends the run, and the first one logs attempt 2 of 4.
        ++failures;
        if (!isTransient(*request) || failures > Policy.retries) {
            fail(fmt::format("{}: {}{}", item.ResUrl, request->error(),
                             failures > 1 ? fmt::format(" (after {} attempts)", failures) : ""));
            co_return;
        }
        const std::chrono::milliseconds wait = backoff(failures);
        lk::log::warning("content update: {}: {}; trying again in {} s (attempt {} of {})",
                         item.ResUrl, request->error(), seconds(wait), failures + 1,
                         Policy.retries + 1);
        co_await lk::waitRealSeconds(seconds(wait));
    }
}

void ABUpdater::UpdateLocalVersion(const ResUpdateItem& updateItem) {
    const fs::path path = recordPath();
    // Allows a call before any step has loaded the record; an unreadable file is then replaced by
    // a new record when this one is saved.
    if (mVersion == nullptr) {
        auto read = version::load(path);
        mVersion = read ? *read : version::makeEmpty();
    }
    auto write = [&] {
        // Inside the staging folder, flushed with it before the switch (FolderSwitch).
        const lk::fs::Flush flush = switch_ != nullptr ? lk::fs::Flush::Later : lk::fs::Flush::Now;
        if (auto saved = version::save(*mVersion, path, flush); !saved) {
            fail(saved.error());
        }
    };
    pugi::xml_node root = mVersion->child(version::kRoot);
    if (!root) {
        write(); // not a record of ours: written back unchanged
        return;
    }
    const std::string size = version::sizeText(updateItem.ResSize);
    bool found = false;
    // Goes on after a match, so if a name is listed twice both entries get the new hash and
    // neither keeps an outdated one.
    for (pugi::xml_node child : root.children()) {
        if (updateItem.ResName == child.attribute("Name").value()) {
            child.attribute("Hash").set_value(updateItem.ResHash.c_str());
            child.attribute("Size").set_value(size.c_str());
            found = true;
        }
    }
    if (!found) {
        pugi::xml_node item = root.append_child(version::kItem);
        item.append_attribute("Name") = updateItem.ResName.c_str();
        item.append_attribute("Hash") = updateItem.ResHash.c_str();
        item.append_attribute("Size") = size.c_str();
    }
    write();
}

// Counts traffic, including failed attempts and files fetched again, so it can exceed the total
// size of the bundles.
std::uint64_t ABUpdater::receivedBytes() const {
    std::uint64_t received = receivedBefore_;
    for (const auto* request : {&currentRequest_, &aheadRequest_}) {
        received += *request ? (*request)->downloadedBytes() : 0;
    }
    return received;
}

// Counts progress instead of traffic. A bundle resumed from byte 60 with 10 more received adds 70
// here but 10 to receivedBytes. The value can fall when an attempt fails, since its partial bytes
// leave the sum until the next request starts.
double ABUpdater::doneBytes() const {
    double done = mCurUpLoadSize;
    for (const auto* request : {&currentRequest_, &aheadRequest_}) {
        if (*request) {
            done += static_cast<double>((*request)->resumedFrom() + (*request)->downloadedBytes());
        }
    }
    return done;
}

// Blocks the calling thread for at most the limit, until the running step can move on. It changes
// no state: the tasks themselves go on in the next frame.
void ABUpdater::waitForWork(std::chrono::milliseconds limit) const {
    if (currentRequest_ == nullptr) {
        if (const auto& other = listRequest_ != nullptr ? listRequest_ : aheadRequest_) {
            other->waitUntilEnded(limit);
        } else {
            // No request is running, for example while packaged files are copied or a retry waits,
            // so it sleeps briefly and leaves the frames to do the work.
            std::this_thread::sleep_for(std::min(limit, std::chrono::milliseconds(1)));
        }
        return;
    }
    if (!currentRequest_->bodyReceived()) {
        currentRequest_->waitUntilReceived(limit);
        return;
    }
    // With the bytes in, the next frame requests the next bundle; after that there is only the
    // end of this one to wait for.
    const bool nextDue = aheadRequest_ == nullptr && currentRequest_->resumedFrom() == 0 &&
                         mResUpdateList && currentItem_ != &mResUpdateList->back();
    // When the next bundle is due it returns at once; waiting for this one to end would delay the
    // request that fetch is about to send.
    if (!nextDue) {
        currentRequest_->waitUntilEnded(limit);
    }
}

void ABUpdater::finish() {
    currentItem_ = nullptr;
    if (outcome_ == Outcome::Running && !skipped_.empty()) {
        std::string names;
        for (const std::string& name : skipped_) {
            names += (names.empty() ? "" : ", ") + name;
        }
        // Changes the outcome to Failed, so the test below keeps the staging folder: a set with
        // missing bundles is not switched in, but the files fetched so far are kept.
        fail(fmt::format("{} bundle{} could not be fetched: {}", skipped_.size(),
                         skipped_.size() == 1 ? "" : "s", names));
    }
    if (outcome_ != Outcome::Running) {
        return; // the staging folder stays, for the next run to go on with
    }
    if (!changed_) {
        if (auto discarded = switch_->discardStaging(); !discarded) {
            // Only a warning, since the live set is complete whether or not the unused folder
            // could be removed.
            lk::log::warning("content update: {}", discarded.error());
        }
        // The shift may have switched a set in already.
        outcome_ = shifted_ > 0 ? Outcome::Updated : Outcome::UpToDate;
        lk::log::info("content update: the bundles are up to date");
        switch_.reset();
        return;
    }
    if (loaderUsesFolder()) {
        // The loader of this run still reads the live folder, so nothing is moved now.
        if (auto marked = switch_->markReady(); !marked) {
            fail(marked.error());
            return;
        }
        outcome_ = Outcome::UpdatedAtNextStart;
        lk::log::info("content update: {} bundle{} staged; the bundle loader of this run keeps "
                      "the old set, the next start switches to the new one",
                      downloaded_, downloaded_ == 1 ? "" : "s");
    } else if (auto switched = switch_->switchIntoPlace(); !switched) {
        fail(switched.error());
        return;
    } else {
        outcome_ = Outcome::Updated;
        lk::log::info("content update: {} bundle{} fetched, the new set is in place", downloaded_,
                      downloaded_ == 1 ? "" : "s");
    }
    // Reached only when the set was switched in or marked; the failure paths above return with
    // switch_ still set. Afterwards recordPath names the live record again.
    switch_.reset();
}

} // namespace lumenkite
