#pragma once
// An HTTP(S) request as an asynchronous operation of the frame loop.
//
//   auto req = lk::WebRequest::get("https://cdn.example.org/bundles/ui.bundle");
//   req->setTimeout(std::chrono::seconds(30));
//   req->downloadToFile(bundleFolder / "ui.bundle");
//   req->send();                         // queued on the running player
//   co_await req;                        // or req->onCompleted(...)
//   if (req->result() != lk::WebResult::Success) lk::log::error("{}", req->error());
//
// The transfer runs on the web thread (see WebThread.h); the frame loop polls the request, takes
// its progress and completes it on the main thread like any other operation. Only http:// and
// https:// URLs are sent (redirects too); anything else fails with ConnectionError and no request
// is made. Set everything before send(); afterwards the request can only be read or aborted.
//
// The log gets one info line per finished request with its method, its URL without query or user
// name, its status and its byte counts — never its headers or bodies.
//
// A response body is untrusted data: this layer stores it (in memory or in the download file)
// and interprets none of it.

#include "engine/async/AsyncOperation.h"
#include "engine/web/WebResult.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lk {

class Player;

namespace web {
class WebTransfer;
struct RequestSettings;
} // namespace web

class WebRequest : public AsyncOperation {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    static std::shared_ptr<WebRequest> get(std::string url);
    // The body is sent as it is, with the given Content-Type header (none when empty).
    static std::shared_ptr<WebRequest> post(std::string url, std::string body,
                                            std::string contentType = "application/octet-stream");

    // Use get() or post(): a request must be owned by a shared_ptr to be sent.
    WebRequest(std::string method, std::string url);
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // --- Before send(); each throws std::logic_error once the request was sent.
    // Adds a request header. Throws std::invalid_argument for a name that is empty or not an
    // HTTP token, or a value with a line break or another control character.
    WebRequest& setHeader(std::string name, std::string value);
    // Limit on the whole request, connecting included; zero (the default) sets none.
    WebRequest& setTimeout(std::chrono::milliseconds limit);
    // Redirects followed at most (default 10); zero follows none (a 3xx is then the response).
    WebRequest& setMaxRedirects(int count);
    // Writes the response body to `path` instead of memory: to a temporary file beside it,
    // renamed over `path` only when the request succeeds. A request that fails, gets a status
    // >= 400 or is aborted leaves an existing file at `path` as it was.
    WebRequest& downloadToFile(std::filesystem::path path);
    // Like downloadToFile, but what arrives is kept in ".<name>.part" beside `path` when the
    // request does not succeed, and a later request for the same path asks the server only for
    // the rest (Range: bytes=N-) and appends it. A server that sends the whole file again (200)
    // starts it over; a 416 drops the partial file. No content encoding is asked for.
    WebRequest& resumableDownloadToFile(std::filesystem::path path);
    // Fails the request (DataProcessingError) once its body would grow beyond `bytes`; a
    // partial download is then dropped. 0 (the default) sets no limit.
    WebRequest& setMaxDownloadBytes(std::uint64_t bytes);
    // Ends the request with Timeout when no byte arrives for `limit` (a server that went
    // silent); zero (the default) sets none.
    WebRequest& setStallTimeout(std::chrono::seconds limit);
    // A download to a file is placed only when the MD5 of the whole file is `md5Hex` (32
    // lower-case hex digits); otherwise it fails with DataProcessingError, md5Mismatch() is
    // true, and a partial download is dropped.
    WebRequest& setExpectedMd5(std::string md5Hex);
    // The downloaded file is renamed into place without waiting for the disk (by default it is
    // flushed first): for files in a folder the caller flushes as a whole before using it
    // (lk::fs::FolderSwitch::markReady).
    WebRequest& setFlushLater();

    // Starts the request and queues it on `player` (polled from the next frame on). Throws
    // std::logic_error when sent twice.
    void send(Player& player);
    // The same on the running player (Player::get()).
    void send();
    bool isSent() const { return settings_ == nullptr; }

    // Blocks up to `limit` until the transfer has ended (the request then completes at the next
    // frame); true when it has, or when there is no transfer to wait for. For loops that have
    // nothing else to do between frames.
    bool waitUntilEnded(std::chrono::milliseconds limit) const;
    // True once the whole response of a download to a file has arrived with nothing wrong so
    // far: the file is then being checked and placed, and the connection is free for another
    // request. Also true for a download that has succeeded.
    bool bodyReceived() const;
    // Blocks up to `limit` until bodyReceived() or the transfer has ended; true when either.
    bool waitUntilReceived(std::chrono::milliseconds limit) const;
    // Stops a running request: it completes on a later frame with Cancelled, and a download
    // file is not placed. No effect on a request whose transfer has already ended.
    void abort();

    const std::string& method() const { return method_; }
    const std::string& url() const { return url_; }

    // --- Outcome; meaningful once isDone().
    WebResult result() const { return result_; }
    // Why the request failed, for people; empty on success.
    const std::string& error() const { return error_; }
    // The HTTP status of the last response (after redirects); 0 when none arrived.
    long responseCode() const { return responseCode_; }
    // Headers of the last response, in arrival order, names as sent.
    const Headers& responseHeaders() const { return responseHeaders_; }
    // The first response header with this name (case-insensitive), if any.
    std::optional<std::string_view> responseHeader(std::string_view name) const;
    // The response body as received, when it was kept in memory (also for a status >= 400).
    const std::string& text() const { return body_; }
    std::span<const std::byte> bytes() const {
        return std::as_bytes(std::span<const char>(body_.data(), body_.size()));
    }
    const std::filesystem::path& downloadPath() const { return downloadPath_; }
    // The MD5 (32 lower-case hex digits) of the whole file placed by a successful download,
    // computed as its bytes arrived; empty otherwise.
    const std::string& downloadMd5() const { return downloadMd5_; }
    bool md5Mismatch() const { return md5Mismatch_; }
    // Bytes a resumed download kept from an earlier attempt (not counted by downloadedBytes()).
    std::uint64_t resumedFrom() const;

    // --- Progress, at any time; progress() is the download share (0 while the size is unknown).
    float uploadProgress() const;
    std::uint64_t downloadedBytes() const;
    std::uint64_t uploadedBytes() const;

protected:
    bool poll() override;
    // Blocks until the transfer has ended (bounded by the timeout when one is set).
    void waitForWork() override;

private:
    web::RequestSettings& unsentSettings(const char* what);
    void takeOutcome();
    void logOutcome() const;

    std::string method_;
    std::string url_;
    std::filesystem::path downloadPath_;
    std::unique_ptr<web::RequestSettings> settings_; // until send()
    std::shared_ptr<web::WebTransfer> transfer_;
    WebResult result_ = WebResult::InProgress;
    std::string error_;
    long responseCode_ = 0;
    Headers responseHeaders_;
    std::string body_;
    std::string downloadMd5_;
    std::uint64_t resumedFrom_ = 0;
    bool md5Mismatch_ = false;
    std::uint64_t finalDownloaded_ = 0;
    std::uint64_t finalUploaded_ = 0;
};

} // namespace lk
