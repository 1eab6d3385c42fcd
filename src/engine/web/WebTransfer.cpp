/*
 * Runs one HTTP request through a libcurl easy handle and sorts its end into a WebResult.
 * prepare() sets up the handle; while it runs, libcurl calls onHeader, onBody and onProgress with
 * the transfer itself as their user data, and finish() turns the final code into the outcome. The
 * body goes to memory or into a DownloadFile, and a problem met while storing it waits in
 * writeError_ until the end. A file download that arrived whole needs one more step,
 * completeDownload(). Each ending fills the outcome first and calls markFinished() last, because
 * waiting threads may read the outcome from then on.
 */
#include "engine/web/WebTransfer.h"

#include "engine/web/CurlLibrary.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fmt/format.h>
#include <string_view>

namespace lk::web {

namespace {

// The sizes are compared first because std::equal reads as many characters from b as a holds.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char can hold for
               // bytes from 0x80 up; hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns a view into the caller's text. Line ends are cut only at the back, where libcurl leaves
// them on a header line: " 5000\r\n" becomes "5000".
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

// Gives only the general kind of failure. finish() puts DataProcessingError in its place when
// writeError_ holds a more exact reason.
WebResult classify(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return WebResult::Success;
    case CURLE_OPERATION_TIMEDOUT:
        return WebResult::Timeout;
    case CURLE_ABORTED_BY_CALLBACK:
        return WebResult::Cancelled;
    case CURLE_WRITE_ERROR:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_OUT_OF_MEMORY:
        return WebResult::DataProcessingError;
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_PARTIAL_FILE:
    case CURLE_RANGE_ERROR:
        return WebResult::ProtocolError;
    default:
        // Resolving, connecting, TLS and broken connections.
        return WebResult::ConnectionError;
    }
}

} // namespace

WebTransfer::~WebTransfer() {
    release();
}

// Both pointers are cleared, so a second call does nothing; a file download gets here from
// finish() and again from completeDownload(). The handle goes first because libcurl does not copy
// the header list and may use it for as long as the handle lives.
void WebTransfer::releaseHandle() {
    if (easy_ != nullptr) {
        curl().easy_cleanup(easy_);
        easy_ = nullptr;
    }
    if (headerList_ != nullptr) {
        curl().slist_free_all(headerList_);
        headerList_ = nullptr;
    }
}

void WebTransfer::release() {
    releaseHandle();
    file_.reset(); // removes an uncommitted temporary file
}

CURL* WebTransfer::prepare() {
    // The file is opened before the handle is made, since the number of bytes it kept decides
    // whether a range is requested below. finishWith() also releases what was made so far, so a
    // null return leaves nothing to clean up.
    if (!settings_.downloadPath.empty()) {
        file_ = std::make_unique<DownloadFile>(settings_.downloadPath,
                                               settings_.resumable ? DownloadFile::Kind::Resumable
                                                                   : DownloadFile::Kind::Fresh);
        if (auto opened = file_->open(); !opened) {
            finishWith(WebResult::DataProcessingError, opened.error());
            return nullptr;
        }
        outcome_.resumedFrom = file_->keptBytes();
        resumedFromBytes.store(outcome_.resumedFrom);
    }
    easy_ = curl().easy_init();
    if (easy_ == nullptr) {
        finishWith(WebResult::ConnectionError, "libcurl could not make a request handle");
        return nullptr;
    }
    curl().easy_setopt(easy_, CURLOPT_URL, settings_.url.c_str());
    // libcurl can speak many other protocols; these two options hold the first URL and each
    // redirect target to http and https.
    curl().easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, settings_.maxRedirects > 0 ? 1L : 0L);
    curl().easy_setopt(easy_, CURLOPT_MAXREDIRS, settings_.maxRedirects);
    // Keeps libcurl from using signals for its timeouts, which does not work in a program with
    // several threads.
    curl().easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    if (settings_.resumable) {
        // Offsets of a range request count the file's own bytes: no content encoding.
        if (outcome_.resumedFrom > 0) {
            // With 1000 bytes kept this is "1000-": everything from offset 1000 to the end.
            // libcurl copies string options, so the local may go out of scope.
            const std::string range = fmt::format("{}-", outcome_.resumedFrom);
            curl().easy_setopt(easy_, CURLOPT_RANGE, range.c_str());
        }
    } else {
        curl().easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, ""); // every encoding libcurl decodes
    }
    curl().easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
    curl().easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.timeout.count()));
    // Ends the transfer when it stays below 1 byte per second for the whole stall time. The option
    // counts in seconds, as stallTimeout does.
    if (settings_.stallTimeout.count() > 0) {
        curl().easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl().easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME,
                           static_cast<long>(settings_.stallTimeout.count()));
    }
    // libcurl writes here for as long as the handle lives, so the buffer is a member; finish()
    // reads it.
    curl().easy_setopt(easy_, CURLOPT_ERRORBUFFER, curlError_);
    if (file_ != nullptr) {
        // Big reads: a large file arrives in far fewer receive, write and hash steps.
        curl().easy_setopt(easy_, CURLOPT_BUFFERSIZE, 512L * 1024);
    }
    curl().easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &WebTransfer::onBody);
    curl().easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl().easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &WebTransfer::onHeader);
    curl().easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    // Progress calls are off by default. They also carry an abort to a transfer that is receiving
    // no bytes, when onBody is not called.
    curl().easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl().easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &WebTransfer::onProgress);
    curl().easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    // Leads from a bare easy handle back to this transfer.
    curl().easy_setopt(easy_, CURLOPT_PRIVATE, this);

    if (settings_.method == "POST") {
        curl().easy_setopt(easy_, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes. libcurl does not copy POSTFIELDS
        // data, so settings_.body must stay unchanged until the handle is released.
        curl().easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE,
                           static_cast<curl_off_t>(settings_.body.size()));
        curl().easy_setopt(easy_, CURLOPT_POSTFIELDS, settings_.body.data());
        uploadTotal.store(static_cast<std::int64_t>(settings_.body.size()));
        // The body goes at once instead of after a "100 Continue" round trip.
        headerList_ = curl().slist_append(headerList_, "Expect:");
        if (!settings_.contentType.empty()) {
            const std::string line = "Content-Type: " + settings_.contentType;
            headerList_ = curl().slist_append(headerList_, line.c_str());
        }
    } else {
        curl().easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& [name, value] : settings_.headers) {
        // "Name;" sends a header with an empty value; "Name:" would remove it.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        headerList_ = curl().slist_append(headerList_, line.c_str());
    }
    if (headerList_ != nullptr) {
        curl().easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
    }
    return easy_;
}

void WebTransfer::startResponse(std::string_view statusLine) {
    // A new status line: the headers and body seen so far belonged to a redirect or an interim
    // response.
    outcome_.headers.clear();
    // In-memory bytes of a redirect go too, so the outcome holds the last response only.
    outcome_.body.clear();
    currentStatus_ = 0;
    // "HTTP/1.1 206 Partial Content" gives 206: the three characters after the first space.
    // Without a readable number the status stays 0.
    if (const std::size_t space = statusLine.find(' '); space != std::string_view::npos) {
        std::string_view code = statusLine.substr(space + 1, 3);
        std::from_chars(code.data(), code.data() + code.size(), currentStatus_);
    }
    rangeChecked_ = false;
    if (file_ == nullptr || !writeError_.empty()) {
        return;
    }
    bodyToFile_ = true;
    if (settings_.resumable) {
        // Only the file's bytes go into the partial file: the rest after a 206, all of it
        // after a 200. Bodies of redirects and errors would spoil it.
        bodyToFile_ = currentStatus_ == 200 || currentStatus_ == 206;
        // A 206 keeps the bytes already in the file and appends to them, so it must not reach the
        // truncate below.
        if (currentStatus_ != 200) {
            return;
        }
        outcome_.resumedFrom = 0; // the whole file comes again
        resumedFromBytes.store(0);
    }
    // Reached by any response to a download that is not resumable and by a 200 to a resumable one.
    // Emptying the file makes the new body start at byte 0, not behind an earlier response's
    // bytes.
    if (auto cleared = file_->truncate(); !cleared) {
        writeError_ = cleared.error();
    }
}

// "Content-Range: bytes 1000-4999/5000" of a 206 answer must continue where the partial file
// ends; anything else would put the bytes in the wrong place.
void WebTransfer::checkContentRange(std::string_view value) {
    // Set even when the value turns out wrong: it records that the header came, while writeError_
    // records what is wrong with it.
    rangeChecked_ = true;
    std::uint64_t start = 0;
    const bool parsed =
        value.starts_with("bytes ") &&
        std::from_chars(value.data() + 6, value.data() + value.size(), start).ec == std::errc{};
    // The error is only noted here. storeBody() stops the transfer at the next piece of body, and
    // finish() reports it if no body follows.
    if (!parsed || start != outcome_.resumedFrom) {
        writeError_ =
            fmt::format("the server resumed the download with \"{}\" instead of at byte {}", value,
                        outcome_.resumedFrom);
    }
}

// libcurl calls this once per header line, status lines included, for each response of a redirect
// chain. The line is not null-terminated, and returning its full length means it was accepted.
std::size_t WebTransfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& t = *static_cast<WebTransfer*>(self);
    const std::size_t n = size * count;
    const std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        t.startResponse(trim(line));
        return n;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return n; // the blank line after the headers, or a line that is not a header
    }
    t.outcome_.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                    std::string(trim(line.substr(colon + 1))));
    // currentStatus_ already belongs to this response, since its status line comes before its
    // headers.
    if (t.settings_.resumable && t.currentStatus_ == 206 &&
        equalsIgnoringCase(t.outcome_.headers.back().first, "Content-Range")) {
        t.checkContentRange(t.outcome_.headers.back().second);
    }
    return n;
}

std::size_t WebTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& t = *static_cast<WebTransfer*>(self);
    // Refusing the data makes libcurl end the transfer with an error code, which finish() reports
    // as Cancelled because the abort flag is set.
    if (t.abortRequested()) {
        return CURL_WRITEFUNC_ERROR;
    }
    return t.storeBody(data, size * count);
}

// Returning n accepts the piece; CURL_WRITEFUNC_ERROR ends the transfer, with the reason left in
// writeError_.
std::size_t WebTransfer::storeBody(const char* data, std::size_t n) {
    const std::uint64_t held = file_ != nullptr ? file_->size() : outcome_.body.size();
    // Checked before storing, so the limit is not overstepped even briefly: with 900 bytes held
    // and a limit of 1000, a piece of 100 passes and one of 101 fails.
    if (settings_.maxDownloadBytes > 0 && held + n > settings_.maxDownloadBytes) {
        writeError_ = fmt::format("the download is larger than the {} bytes expected",
                                  settings_.maxDownloadBytes);
        if (file_ != nullptr) {
            file_->discardKept();
        }
        return CURL_WRITEFUNC_ERROR;
    }
    if (file_ == nullptr) {
        outcome_.body.append(data, n);
        return n;
    }
    if (!bodyToFile_) {
        return n; // a redirect's or an error's body, not part of a resumable file
    }
    // All headers come before the body, so an unset flag means there was no Content-Range. Without
    // it nobody knows where these bytes belong, and they must not be appended.
    if (settings_.resumable && currentStatus_ == 206 && !rangeChecked_) {
        writeError_ = "the server answered a range request without a Content-Range";
    }
    if (!writeError_.empty()) {
        return CURL_WRITEFUNC_ERROR;
    }
    if (auto written = file_->append(std::string_view(data, n)); !written) {
        writeError_ = written.error();
        return CURL_WRITEFUNC_ERROR;
    }
    return n;
}

int WebTransfer::onProgress(void* self, std::int64_t dlTotal, std::int64_t dlNow,
                            std::int64_t ulTotal, std::int64_t ulNow) {
    auto& t = *static_cast<WebTransfer*>(self);
    // Counts this attempt's bytes only; what an earlier attempt left is in resumedFromBytes.
    t.downloaded.store(dlNow);
    t.downloadTotal.store(dlTotal);
    t.uploaded.store(ulNow);
    // libcurl passes 0 while it knows no upload size; the total stored by prepare() must survive
    // that.
    if (ulTotal > 0) {
        t.uploadTotal.store(ulTotal);
    }
    // Any value but 0 makes libcurl stop with CURLE_ABORTED_BY_CALLBACK.
    return t.abortRequested() ? 1 : 0;
}

bool WebTransfer::finish(int rawCode) {
    const auto code = static_cast<CURLcode>(rawCode);
    long status = 0;
    curl().easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    outcome_.responseCode = status;

    // An abort that comes after libcurl has succeeded does not count here: the response is
    // complete and is judged like any other.
    if (abortRequested() && code != CURLE_OK) {
        outcome_.result = WebResult::Cancelled;
        outcome_.error = "the request was aborted";
    } else if (code != CURLE_OK) {
        outcome_.result = classify(code);
        // For a refused piece libcurl knows only that writing failed, so the stored reason wins
        // over its own text.
        if (!writeError_.empty()) {
            outcome_.result = WebResult::DataProcessingError;
            outcome_.error = writeError_;
        } else {
            outcome_.error = curlError_[0] != '\0' ? curlError_ : curl().easy_strerror(code);
        }
    } else if (status >= 400) {
        // libcurl reports CURLE_OK for error statuses too, because it is not told to fail on them.
        outcome_.result = WebResult::ProtocolError;
        outcome_.error = fmt::format("HTTP status {}", status);
        // Example: 5000 bytes are kept but the server's file now has 4000, so the range "5000-"
        // cannot be met. Keeping the bytes would bring the same answer each time.
        if (status == 416 && file_ != nullptr && outcome_.resumedFrom > 0) {
            // The kept bytes reach past the server's file: they cannot be continued.
            file_->discardKept();
            outcome_.error += " (the partial download was dropped; the next attempt starts over)";
        }
    } else if (!writeError_.empty()) {
        // Reached when no later piece of body stopped the transfer, for example after a wrong
        // Content-Range followed by an empty body.
        outcome_.result = WebResult::DataProcessingError;
        outcome_.error = writeError_;
    } else if (file_ != nullptr) {
        releaseHandle(); // libcurl is done with it; the rest needs no web thread
        {
            // The flag changes under the mutex so that a thread between testing it and going to
            // sleep cannot miss the notification. finished_ stays false and the result stays
            // InProgress until completeDownload().
            std::lock_guard lock(mutex_);
            bodyReceived_ = true;
        }
        finishedCv_.notify_all();
        return true;
    } else {
        outcome_.result = WebResult::Success;
    }
    release();
    markFinished();
    return false;
}

void WebTransfer::completeDownload() {
    // An empty expectedMd5 skips the check. The comparison is exact, letter case included.
    // commit() runs only when this test finds no mismatch, so a file with the wrong MD5 is not
    // placed.
    if (!settings_.expectedMd5.empty() && file_->currentMd5() != settings_.expectedMd5) {
        outcome_.result = WebResult::DataProcessingError;
        outcome_.md5Mismatch = true;
        outcome_.md5 = file_->currentMd5();
        outcome_.error = fmt::format("the downloaded file's MD5 is {}, not the expected {}",
                                     outcome_.md5, settings_.expectedMd5);
        file_->discardKept(); // wrong bytes are of no use for resuming either
    } else if (auto placed = file_->commit(settings_.flushOnCommit); placed) {
        outcome_.result = WebResult::Success;
        outcome_.md5 = file_->md5();
    } else {
        outcome_.result = WebResult::DataProcessingError;
        outcome_.error = placed.error();
    }
    release();
    markFinished();
}

void WebTransfer::finishWith(WebResult result, std::string message) {
    outcome_.result = result;
    outcome_.error = std::move(message);
    release();
    markFinished();
}

// Must be the last step of an ending: the mutex makes all earlier writes to the outcome visible to
// a thread that then sees finished_ as true.
void WebTransfer::markFinished() {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    finishedCv_.notify_all();
}

bool WebTransfer::isFinished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

void WebTransfer::waitFinished() const {
    std::unique_lock lock(mutex_);
    // finish() notifies the same condition variable when only the body has arrived, so the
    // predicate must test finished_ again after each wake-up.
    finishedCv_.wait(lock, [this] { return finished_; });
}

bool WebTransfer::waitFinished(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return finishedCv_.wait_for(lock, limit, [this] { return finished_; });
}

bool WebTransfer::bodyReceived() const {
    std::lock_guard lock(mutex_);
    return bodyReceived_;
}

bool WebTransfer::waitBodyReceived(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // A transfer that fails never sets bodyReceived_; without finished_ in the test the caller
    // would sleep through the whole limit.
    return finishedCv_.wait_for(lock, limit, [this] { return bodyReceived_ || finished_; });
}

} // namespace lk::web
