/*
 * Collects the settings of one HTTP request, hands them to a transfer on the web thread and brings
 * the outcome back to the frame loop. The two pointers mark the phase: before send() only
 * settings_ is set, after it only transfer_, and once poll() has taken the outcome neither is.
 * Getters therefore read the transfer's atomic counters while it runs and the request's own fields
 * before and after. poll() is the step that moves results across, and it does so only after the
 * transfer reports that it has finished.
 */
#include "engine/web/WebRequest.h"

#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/web/CurlLibrary.h"
#include "engine/web/WebThread.h"
#include "engine/web/WebTransfer.h"
#include "engine/web/WebUrl.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace lk {

namespace {

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// above 0x7f can have.
bool isTokenChar(unsigned char c) {
    return std::isalnum(c) != 0 ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters of b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::shared_ptr<WebRequest> WebRequest::get(std::string url) {
    return std::make_shared<WebRequest>("GET", std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::post(std::string url, std::string body,
                                             std::string contentType) {
    auto request = std::make_shared<WebRequest>("POST", std::move(url));
    request->settings_->body = std::move(body);
    request->settings_->contentType = std::move(contentType);
    return request;
}

WebRequest::WebRequest(std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)),
      settings_(std::make_unique<web::RequestSettings>()) {
    if (method_ != "GET" && method_ != "POST") {
        throw std::invalid_argument("web requests are GET or POST, not " + method_);
    }
    // The settings get copies since they move into the transfer at send(), while method_ and url_
    // stay here for the getters, the URL check and the log line.
    settings_->method = method_;
    settings_->url = url_;
}

WebRequest::~WebRequest() {
    // Nobody can read the outcome any more: let the web thread drop the transfer.
    if (transfer_ != nullptr && !transfer_->isFinished()) {
        transfer_->requestAbort();
        // The web thread holds its own shared_ptr, so the transfer outlives this request. Without
        // the wake-up, the abort could go unnoticed until the thread's poll of up to 1000 ms ends.
        web::WebThread::shared().wake();
    }
}

// A null settings_ is the mark of a sent request, so each setter goes through here before it
// changes anything. `what` names the caller in the message, as in "WebRequest::setHeader after
// send()".
web::RequestSettings& WebRequest::unsentSettings(const char* what) {
    if (settings_ == nullptr) {
        throw std::logic_error(std::string("WebRequest::") + what + " after send()");
    }
    return *settings_;
}

WebRequest& WebRequest::setHeader(std::string name, std::string value) {
    web::RequestSettings& settings = unsentSettings("setHeader");
    // The empty name needs its own test because all_of is true for an empty range.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) {
            return isTokenChar(static_cast<unsigned char>(c));
        })) {
        throw std::invalid_argument("not a valid HTTP header name: '" + name + "'");
    }
    // A carriage return or line feed would end the header line and let the value add further
    // headers. Tab is allowed, and so are bytes from 0x80 up.
    const bool badValue = std::any_of(value.begin(), value.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && u != '\t') || u == 0x7f;
    });
    if (badValue) {
        // The value is not repeated: it may be a secret.
        throw std::invalid_argument("the value of HTTP header '" + name +
                                    "' contains a line break or control character");
    }
    // A name set twice gives two entries; the earlier one is not replaced.
    settings.headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

WebRequest& WebRequest::setTimeout(std::chrono::milliseconds limit) {
    // A negative limit becomes zero, which means no limit.
    unsentSettings("setTimeout").timeout = std::max(limit, std::chrono::milliseconds(0));
    return *this;
}

WebRequest& WebRequest::setMaxRedirects(int count) {
    // A negative count becomes zero and follows no redirects; -1 does not mean unlimited here.
    unsentSettings("setMaxRedirects").maxRedirects = std::max(count, 0);
    return *this;
}

WebRequest& WebRequest::downloadToFile(std::filesystem::path path) {
    // Copied before the move below: one path travels with the transfer, the other stays for
    // downloadPath() and bodyReceived().
    unsentSettings("downloadToFile").downloadPath = path;
    downloadPath_ = std::move(path);
    return *this;
}

WebRequest& WebRequest::resumableDownloadToFile(std::filesystem::path path) {
    downloadToFile(std::move(path));
    // settings_ can be used directly because downloadToFile() has already thrown if the request
    // was sent.
    settings_->resumable = true;
    return *this;
}

WebRequest& WebRequest::setMaxDownloadBytes(std::uint64_t bytes) {
    unsentSettings("setMaxDownloadBytes").maxDownloadBytes = bytes;
    return *this;
}

WebRequest& WebRequest::setStallTimeout(std::chrono::seconds limit) {
    unsentSettings("setStallTimeout").stallTimeout = std::max(limit, std::chrono::seconds(0));
    return *this;
}

WebRequest& WebRequest::setExpectedMd5(std::string md5Hex) {
    unsentSettings("setExpectedMd5").expectedMd5 = std::move(md5Hex);
    return *this;
}

WebRequest& WebRequest::setFlushLater() {
    unsentSettings("setFlushLater").flushOnCommit = false;
    return *this;
}

std::uint64_t WebRequest::resumedFrom() const {
    if (isDone() || transfer_ == nullptr) {
        return resumedFrom_;
    }
    // Written by the web thread before the transfer starts and when the first answer comes;
    // the atomic counters' order makes it visible once any byte has been counted.
    return transfer_->resumedFromBytes.load();
}

void WebRequest::send() {
    send(Player::get());
}

void WebRequest::send(Player& player) {
    // A second send() throws here, before any state changes. The move has to come before the
    // reset, since the reference points into settings_.
    web::RequestSettings settings = std::move(unsentSettings("send"));
    settings_.reset();
    transfer_ = std::make_shared<web::WebTransfer>(std::move(settings));
    if (auto checked = web::checkUrl(url_); !checked) {
        // Finished before it began; the frame loop completes it on the next frame as usual.
        transfer_->finishWith(WebResult::ConnectionError, "request not sent: " + checked.error());
    } else if (const auto& library = web::curlLibrary(); !library) {
        // Tested before WebThread::shared() is reached, because that constructor throws when the
        // library could not be loaded.
        transfer_->finishWith(WebResult::ConnectionError, "request not sent: " + library.error());
    } else {
        web::WebThread::shared().start(transfer_);
    }
    player.addOperation(std::static_pointer_cast<WebRequest>(shared_from_this()));
}

void WebRequest::abort() {
    // A transfer that finished before it reached the web thread has nothing to abort.
    if (transfer_ != nullptr && !isDone() && !transfer_->isFinished()) {
        transfer_->requestAbort();
        web::WebThread::shared().wake();
    }
}

// The view points into responseHeaders_, so it must not be used after the request is gone.
std::optional<std::string_view> WebRequest::responseHeader(std::string_view name) const {
    for (const auto& [key, value] : responseHeaders_) {
        if (equalsIgnoringCase(key, name)) {
            return std::string_view(value);
        }
    }
    return std::nullopt;
}

float WebRequest::uploadProgress() const {
    if (isDone()) {
        return 1;
    }
    if (transfer_ == nullptr) {
        return 0;
    }
    const auto total = transfer_->uploadTotal.load();
    // Zero while the total is unknown; 512 of 2048 bytes gives 0.25.
    return total > 0 ? std::clamp(static_cast<float>(transfer_->uploaded.load()) /
                                      static_cast<float>(total),
                                  0.0f, 1.0f)
                     : 0.0f;
}

std::uint64_t WebRequest::downloadedBytes() const {
    if (isDone() || transfer_ == nullptr) {
        return finalDownloaded_;
    }
    // The counter is signed, and a negative value would turn into a huge number in the cast, so it
    // is raised to 0 first.
    return static_cast<std::uint64_t>(std::max<std::int64_t>(transfer_->downloaded.load(), 0));
}

std::uint64_t WebRequest::uploadedBytes() const {
    if (isDone() || transfer_ == nullptr) {
        return finalUploaded_;
    }
    return static_cast<std::uint64_t>(std::max<std::int64_t>(transfer_->uploaded.load(), 0));
}

// False both before send() and after the outcome was taken, as transfer_ is null in either case.
bool WebRequest::poll() {
    if (transfer_ == nullptr) {
        return false;
    }
    if (!transfer_->isFinished()) {
        const auto total = transfer_->downloadTotal.load();
        if (total > 0) {
            const float share =
                static_cast<float>(transfer_->downloaded.load()) / static_cast<float>(total);
            // Below 1 until the operation completes, which sets 1.
            setProgress(std::clamp(share, 0.0f, 0.99f));
        }
        return false;
    }
    // Must run before logOutcome(), which reads the fields filled here.
    takeOutcome();
    logOutcome();
    return true;
}

// Only waits; the outcome is still taken by a later poll().
void WebRequest::waitForWork() {
    if (transfer_ != nullptr) {
        transfer_->waitFinished();
    }
}

bool WebRequest::waitUntilEnded(std::chrono::milliseconds limit) const {
    return transfer_ == nullptr || transfer_->waitFinished(limit);
}

bool WebRequest::bodyReceived() const {
    if (isDone() || transfer_ == nullptr) {
        // A body kept in memory does not count, hence the test for a download path.
        return result_ == WebResult::Success && !downloadPath_.empty();
    }
    return transfer_->bodyReceived();
}

bool WebRequest::waitUntilReceived(std::chrono::milliseconds limit) const {
    return transfer_ == nullptr || transfer_->waitBodyReceived(limit);
}

// Called only once the transfer has finished. Headers, body and digest are moved rather than
// copied, so this can run only once per transfer.
void WebRequest::takeOutcome() {
    web::TransferOutcome& outcome = transfer_->outcome();
    result_ = outcome.result;
    error_ = outcome.error;
    responseCode_ = outcome.responseCode;
    responseHeaders_ = std::move(outcome.headers);
    body_ = std::move(outcome.body);
    downloadMd5_ = std::move(outcome.md5);
    resumedFrom_ = outcome.resumedFrom;
    md5Mismatch_ = outcome.md5Mismatch;
    // The final counts have to be read before transfer_ is released below; from then on the
    // getters answer from these fields.
    finalDownloaded_ =
        static_cast<std::uint64_t>(std::max<std::int64_t>(transfer_->downloaded.load(), 0));
    finalUploaded_ =
        static_cast<std::uint64_t>(std::max<std::int64_t>(transfer_->uploaded.load(), 0));
    transfer_.reset();
}

void WebRequest::logOutcome() const {
    const std::string where = web::loggableUrl(url_);
    if (result_ == WebResult::Success) {
        log::info("web: {} {} -> {} ({} bytes received, {} bytes sent)", method_, where,
                  responseCode_, finalDownloaded_, finalUploaded_);
    } else {
        // The line gives the kind of failure and the status; the text in error_ is left to the
        // caller.
        log::info("web: {} {} -> {}, status {} ({} bytes received, {} bytes sent)", method_, where,
                  toString(result_), responseCode_, finalDownloaded_, finalUploaded_);
    }
}

} // namespace lk
