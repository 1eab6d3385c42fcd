#pragma once
// The content update: keeps the per-user bundle folder (AssetUtility::AssetBundleInputPath) up
// to date with the content server (update/ContentServer.h). A scene that carries the component
// runs one stepped task from before its first frame: the shift of the packaged bundles, the
// reading of the local version record, the server's list, and the downloads, one at a time.
//
// The set of files in the bundle folder (bundles, manifest bundle, Version.xml) changes as a
// whole (lk::fs::FolderSwitch): every step works on a staging copy of the folder, and the copy
// replaces the folder by renames once every bundle is in and checked against its MD5. A run that
// fails, or is killed, leaves the folder as it was; the staging copy stays, so the next run goes
// on from where this one stopped (downloads resume with range requests). When this process's
// bundle loader has already read the folder, the switch is left to the next start, so the loader
// never sees two sets at once.
//
// One transfer at a time: the next bundle's request is sent as soon as the current one's bytes
// have all arrived, while they are still being checked and placed, so the connection does not
// stand idle between bundles. Bundles are recorded in list order, each once it is checked.
//
// Failures (docs/content-update.md): an HTTP error status is logged as ResUrl + " Load Fail";
// transport failures and 5xx are retried with back-off (Policy), then the run stops; a 4xx
// skips the item, and the run ends failed without switching; a file whose MD5 is not the
// server's Hash is refused and the run stops.

#include "engine/filesystem/FolderSwitch.h"
#include "engine/scene/Behaviour.h"
#include "engine/task/Task.h"
#include "engine/web/WebRequest.h"
#include "update/ResUpdateItem.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace lumenkite {

// How the content update treats failed downloads.
struct UpdatePolicy {
    int retries = 4;                             // after the first attempt
    std::chrono::milliseconds firstBackoff{500}; // doubled after each failure
    std::chrono::milliseconds maxBackoff{8000};
    std::chrono::seconds stallTimeout{30}; // no byte for this long ends an attempt
};

class ABUpdater : public lk::Behaviour {
    LK_CLASS(ABUpdater, lk::Behaviour)
public:
    std::optional<std::vector<ResUpdateItem>> mResUpdateList;
    float mCurUpLoadSize = 0;
    std::shared_ptr<pugi::xml_document> mVersion;

    // For every updater of the process (tests shorten it).
    static inline UpdatePolicy Policy;

    enum class Outcome {
        Running,
        UpToDate,           // nothing to do; the folder is unchanged
        Updated,            // the new set is in place
        UpdatedAtNextStart, // staged and decided; the next start switches it in
        Failed              // the folder is unchanged; failure() says why
    };

    void start() override;

    lk::Task BeginResCheck();
    // True when the packaged bundle folder is missing or has anything in it.
    bool ResShiftCheck() const;
    // Copies packaged bundles the folder lacks, one file per frame.
    lk::Task ResShift();
    lk::Task ResVersionCheck();
    // Fills mResUpdateList from the content server's Version.xml.
    lk::Task ResListCheck();
    lk::Task ResUpLoad();
    void UpdateLocalVersion(const ResUpdateItem& updateItem);

    // --- What the run did, for whoever shows it (lumenkite update).
    Outcome outcome() const { return outcome_; }
    // The outcome is known and no request of the run is still under way.
    bool finished() const { return outcome_ != Outcome::Running && aheadRequest_ == nullptr; }
    const std::string& failure() const { return failure_; }
    // The item being fetched, or null; its request, or null between attempts.
    const ResUpdateItem* currentItem() const { return currentItem_; }
    const std::shared_ptr<lk::WebRequest>& currentRequest() const { return currentRequest_; }
    // For a loop with nothing else to do between frames: blocks up to `limit` until the run has
    // something to do at the next frame (a download's bytes arrived, a request ended).
    void waitForWork(std::chrono::milliseconds limit) const;
    // Sum of ResSize of mResUpdateList.
    double totalBytes() const { return totalBytes_; }
    // Bytes received over the network in this run (resumed parts not counted).
    std::uint64_t receivedBytes() const;
    // Bytes of the list in place so far, the current download's included.
    double doneBytes() const;
    int downloadedCount() const { return downloaded_; }
    int shiftedCount() const { return shifted_; }
    const std::vector<std::string>& skipped() const { return skipped_; }

    // The folder being staged (tests, tools); empty before the run begins.
    std::filesystem::path stagingFolder() const;

private:
    void fail(std::string message);
    bool beginStaging();
    void dropUnflushedFiles();
    void finish();
    // One download with its retries; a failure that stops the run goes through fail(). `next`,
    // when given, is requested once this item's bytes are in.
    lk::Task fetch(const ResUpdateItem& item, const ResUpdateItem* next);
    std::shared_ptr<lk::WebRequest> sendDownload(const ResUpdateItem& item) const;
    // A bundle that arrived whole and checked: recorded and counted.
    void keepDownloaded(const ResUpdateItem& item);
    // After a failure: stops the download requested ahead, and keeps it if it arrived anyway.
    lk::Task dropRequestedAhead();
    std::filesystem::path recordPath() const;
    bool loaderUsesFolder() const;

    std::unique_ptr<lk::fs::FolderSwitch> switch_;
    Outcome outcome_ = Outcome::Running;
    std::string failure_;
    const ResUpdateItem* currentItem_ = nullptr;
    std::shared_ptr<lk::WebRequest> currentRequest_;
    std::shared_ptr<lk::WebRequest> listRequest_; // while the server's record is fetched
    // The next item's request, sent while the current item is checked.
    const ResUpdateItem* aheadItem_ = nullptr;
    std::shared_ptr<lk::WebRequest> aheadRequest_;
    double totalBytes_ = 0;
    std::uint64_t receivedBefore_ = 0; // by finished requests
    int downloaded_ = 0;
    int shifted_ = 0;
    bool changed_ = false; // the staging folder differs from the live one
    std::vector<std::string> skipped_;
};

} // namespace lumenkite
