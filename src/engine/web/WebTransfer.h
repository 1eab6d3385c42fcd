#pragma once
// One request's transfer, shared by the main thread (which sets it up and reads its outcome) and
// the web thread (which runs it through libcurl). Internal to src/engine/web.
//
// The settings are fixed before the transfer is handed to the web thread. The outcome is written by
// the web thread and read by the main thread only after isFinished() returned true; the mutex
// behind that flag orders the two. Byte counters are atomics, read by the main thread at any
// time for progress.
//
// A download to a file whose whole body has arrived is not finished on the web thread: checking
// and placing the file waits for the download's writer and hash threads (and for the disk), which
// would hold up every other transfer. The web thread hands it on (bodyReceived() turns true) and
// another thread calls completeDownload(), which finishes it.

#include "engine/web/DownloadFile.h"
#include "engine/web/WebResult.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

typedef void CURL;
struct curl_slist;

namespace lk::web {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct RequestSettings {
    std::string method = "GET"; // "GET" or "POST"
    std::string url;
    std::string body;
    std::string contentType;
    HeaderList headers;
    std::chrono::milliseconds timeout{0}; // 0: no limit on the whole transfer
    long maxRedirects = 10;
    std::filesystem::path downloadPath;   // empty: the body stays in memory
    bool resumable = false;               // keep a partial download and continue it next time
    std::uint64_t maxDownloadBytes = 0;   // 0: no limit on the body
    std::chrono::seconds stallTimeout{0}; // 0: none; else no byte for this long ends it
    std::string expectedMd5;              // a downloaded file is placed only with this MD5
    bool flushOnCommit = true;            // false: the caller flushes the folder later
};

struct TransferOutcome {
    WebResult result = WebResult::InProgress;
    std::string error;
    long responseCode = 0;
    HeaderList headers;            // of the last response (after redirects)
    std::string body;              // empty for downloads to a file
    std::string md5;               // of the placed file, for a download to a file that succeeded
    std::uint64_t resumedFrom = 0; // bytes kept from an earlier attempt and not fetched again
    bool md5Mismatch = false;      // the whole file arrived but its MD5 was not the expected one
};

class WebTransfer {
public:
    explicit WebTransfer(RequestSettings settings) : settings_(std::move(settings)) {}
    ~WebTransfer();
    WebTransfer(const WebTransfer&) = delete;
    WebTransfer& operator=(const WebTransfer&) = delete;

    const RequestSettings& settings() const { return settings_; }

    // Web thread: makes the easy handle. Returns null when that fails; the transfer is then
    // finished with the reason.
    CURL* prepare();
    CURL* handle() const { return easy_; }
    // Web thread: the transfer ended with `code`; sorts the outcome and finishes the transfer,
    // except for a download whose body arrived whole: then it returns true, and
    // completeDownload() must be called (on another thread) to check and place the file.
    bool finish(int code);
    // After finish() returned true: checks the downloaded file against its expected MD5, places
    // it and finishes the transfer.
    void completeDownload();
    // Any thread that owns the transfer at that moment: ends it with the given outcome.
    void finishWith(WebResult result, std::string message);

    void requestAbort() { abort_.store(true); }
    bool abortRequested() const { return abort_.load(); }

    bool isFinished() const;
    void waitFinished() const;
    // Waits up to `limit`; true when the transfer has finished.
    bool waitFinished(std::chrono::milliseconds limit) const;
    // True once the whole body of a download to a file has arrived with nothing wrong so far
    // (its file may still be being checked and placed), and stays true when it has finished.
    bool bodyReceived() const;
    // Waits up to `limit`; true when the body has arrived or the transfer has finished.
    bool waitBodyReceived(std::chrono::milliseconds limit) const;
    // Valid once isFinished() returned true; the main thread may then take its parts.
    TransferOutcome& outcome() { return outcome_; }

    std::atomic<std::int64_t> downloaded{0};
    std::atomic<std::int64_t> downloadTotal{0}; // 0 while unknown
    std::atomic<std::int64_t> uploaded{0};
    std::atomic<std::int64_t> uploadTotal{0};
    std::atomic<std::uint64_t> resumedFromBytes{0}; // outcome().resumedFrom, for progress

private:
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, std::int64_t dlTotal, std::int64_t dlNow,
                          std::int64_t ulTotal, std::int64_t ulNow);
    void startResponse(std::string_view statusLine);
    void checkContentRange(std::string_view value);
    std::size_t storeBody(const char* data, std::size_t n);
    void releaseHandle(); // the libcurl parts
    void release();
    void markFinished();

    RequestSettings settings_;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    std::unique_ptr<DownloadFile> file_;
    std::string writeError_; // why the body could not be stored
    long currentStatus_ = 0; // of the response being received
    bool bodyToFile_ = true; // false for a resumable download's redirect and error bodies
    bool rangeChecked_ = false;
    char curlError_[256] = {};
    TransferOutcome outcome_;
    std::atomic<bool> abort_{false};

    mutable std::mutex mutex_;
    mutable std::condition_variable finishedCv_;
    bool finished_ = false;
    bool bodyReceived_ = false;
};

} // namespace lk::web
