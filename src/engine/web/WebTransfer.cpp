#include "engine/web/WebTransfer.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <string_view>

namespace lk::web {

namespace {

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

void WebTransfer::release() {
    if (easy_ != nullptr) {
        curl_easy_cleanup(easy_);
        easy_ = nullptr;
    }
    if (headerList_ != nullptr) {
        curl_slist_free_all(headerList_);
        headerList_ = nullptr;
    }
    file_.reset(); // removes an uncommitted temporary file
}

CURL* WebTransfer::prepare() {
    if (!settings_.downloadPath.empty()) {
        file_ = std::make_unique<DownloadFile>(settings_.downloadPath);
        if (auto opened = file_->open(); !opened) {
            finishWith(WebResult::DataProcessingError, opened.error());
            return nullptr;
        }
    }
    easy_ = curl_easy_init();
    if (easy_ == nullptr) {
        finishWith(WebResult::ConnectionError, "libcurl could not make a request handle");
        return nullptr;
    }
    curl_easy_setopt(easy_, CURLOPT_URL, settings_.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, settings_.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, settings_.maxRedirects);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, ""); // every encoding libcurl can decode
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.timeout.count()));
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, curlError_);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &WebTransfer::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &WebTransfer::onHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &WebTransfer::onProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);

    if (settings_.method == "POST") {
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(settings_.body.size()));
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, settings_.body.data());
        uploadTotal.store(static_cast<std::int64_t>(settings_.body.size()));
        // The body goes at once instead of after a "100 Continue" round trip.
        headerList_ = curl_slist_append(headerList_, "Expect:");
        if (!settings_.contentType.empty()) {
            const std::string line = "Content-Type: " + settings_.contentType;
            headerList_ = curl_slist_append(headerList_, line.c_str());
        }
    } else {
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& [name, value] : settings_.headers) {
        // "Name;" sends a header with an empty value; "Name:" would remove it.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        headerList_ = curl_slist_append(headerList_, line.c_str());
    }
    if (headerList_ != nullptr) {
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
    }
    return easy_;
}

void WebTransfer::startResponse() {
    // A new status line: the headers and body seen so far belonged to a redirect or an interim
    // response.
    outcome_.headers.clear();
    outcome_.body.clear();
    if (file_ != nullptr && writeError_.empty()) {
        if (auto cleared = file_->truncate(); !cleared) {
            writeError_ = cleared.error();
        }
    }
}

std::size_t WebTransfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& t = *static_cast<WebTransfer*>(self);
    const std::size_t n = size * count;
    const std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        t.startResponse();
        return n;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return n; // the blank line after the headers, or a line that is not a header
    }
    t.outcome_.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                    std::string(trim(line.substr(colon + 1))));
    return n;
}

std::size_t WebTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& t = *static_cast<WebTransfer*>(self);
    const std::size_t n = size * count;
    if (t.abortRequested()) {
        return CURL_WRITEFUNC_ERROR;
    }
    if (t.file_ == nullptr) {
        t.outcome_.body.append(data, n);
        return n;
    }
    if (auto written = t.file_->append(std::string_view(data, n)); !written) {
        t.writeError_ = written.error();
        return CURL_WRITEFUNC_ERROR;
    }
    return n;
}

int WebTransfer::onProgress(void* self, std::int64_t dlTotal, std::int64_t dlNow,
                            std::int64_t ulTotal, std::int64_t ulNow) {
    auto& t = *static_cast<WebTransfer*>(self);
    t.downloaded.store(dlNow);
    t.downloadTotal.store(dlTotal);
    t.uploaded.store(ulNow);
    if (ulTotal > 0) {
        t.uploadTotal.store(ulTotal);
    }
    return t.abortRequested() ? 1 : 0;
}

void WebTransfer::finish(int rawCode) {
    const auto code = static_cast<CURLcode>(rawCode);
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    outcome_.responseCode = status;

    if (abortRequested() && code != CURLE_OK) {
        outcome_.result = WebResult::Cancelled;
        outcome_.error = "the request was aborted";
    } else if (code != CURLE_OK) {
        outcome_.result = classify(code);
        if (!writeError_.empty()) {
            outcome_.result = WebResult::DataProcessingError;
            outcome_.error = writeError_;
        } else {
            outcome_.error = curlError_[0] != '\0' ? curlError_ : curl_easy_strerror(code);
        }
    } else if (status >= 400) {
        outcome_.result = WebResult::ProtocolError;
        outcome_.error = fmt::format("HTTP status {}", status);
    } else if (!writeError_.empty()) {
        outcome_.result = WebResult::DataProcessingError;
        outcome_.error = writeError_;
    } else if (file_ != nullptr) {
        if (auto placed = file_->commit(); placed) {
            outcome_.result = WebResult::Success;
        } else {
            outcome_.result = WebResult::DataProcessingError;
            outcome_.error = placed.error();
        }
    } else {
        outcome_.result = WebResult::Success;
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
    finishedCv_.wait(lock, [this] { return finished_; });
}

} // namespace lk::web
