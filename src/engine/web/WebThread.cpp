/*
 * Runs all transfers on one thread through a single libcurl multi handle, and finishes downloads
 * on a second thread so that this work does not hold up the sockets. start() puts a transfer in
 * incoming_ under mutex_, and the loop moves it to active_, which needs no lock because only the
 * web thread touches it. When libcurl reports the end, finish() decides whether the transfer also
 * goes to the completion queue, which has a mutex of its own.
 */
#include "engine/web/WebThread.h"

#include "engine/web/CurlLibrary.h"

#include <algorithm>
#include <stdexcept>

namespace lk::web {

WebThread::WebThread() {
    if (const Result<CurlApi>& library = curlLibrary(); !library) {
        throw std::runtime_error(library.error());
    }
    if (curl().global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        throw std::runtime_error("libcurl could not be initialised");
    }
    // A constructor that throws runs no destructor, so a failure here must undo global_init
    // itself. The thread starts last because it uses multi_ at once.
    multi_ = curl().multi_init();
    if (multi_ == nullptr) {
        curl().global_cleanup();
        throw std::runtime_error("libcurl could not make a multi handle");
    }
    thread_ = std::thread([this] { run(); });
}

WebThread::~WebThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    // The web thread ends first, since until then it can still hand over downloads. The completer
    // is joined next, if a download ever started it, and libcurl is cleaned up when neither thread
    // runs.
    thread_.join();
    {
        std::lock_guard lock(completionMutex_);
        completionsStopping_ = true; // after those already handed over
    }
    completionAdded_.notify_all();
    if (completer_.joinable()) {
        completer_.join();
    }
    curl().multi_cleanup(multi_);
    curl().global_cleanup();
}

WebThread& WebThread::shared() {
    // If the constructor throws, the static stays uninitialised and the next call tries again.
    static WebThread thread;
    return thread;
}

void WebThread::start(std::shared_ptr<WebTransfer> transfer) {
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(transfer));
    }
    wake();
}

void WebThread::wake() {
    // One of the few multi calls libcurl allows from another thread. A wake-up sent while the loop
    // is busy makes its next poll return at once, so it is not lost.
    curl().multi_wakeup(multi_);
}

void WebThread::takeNew() {
    std::vector<std::shared_ptr<WebTransfer>> added;
    {
        std::lock_guard lock(mutex_);
        // The swap keeps the lock short: preparing transfers does not block callers of start().
        added.swap(incoming_);
    }
    for (auto& t : added) {
        if (t->abortRequested()) {
            t->finishWith(WebResult::Cancelled, "the request was aborted");
            continue;
        }
        CURL* easy = t->prepare();
        if (easy == nullptr) {
            continue; // finished with the reason
        }
        if (curl().multi_add_handle(multi_, easy) != CURLM_OK) {
            t->finishWith(WebResult::ConnectionError, "libcurl could not start the request");
            continue;
        }
        active_.push_back(std::move(t));
    }
}

void WebThread::dropAborted() {
    std::erase_if(active_, [this](const std::shared_ptr<WebTransfer>& t) {
        if (!t->abortRequested()) {
            return false;
        }
        // The handle leaves the multi handle before its transfer is finished, as libcurl wants it
        // removed before any cleanup.
        curl().multi_remove_handle(multi_, t->handle());
        t->finishWith(WebResult::Cancelled, "the request was aborted");
        return true;
    });
}

void WebThread::collectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl().multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) {
            continue;
        }
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result; // msg is invalid after the handle is removed
        auto it = std::find_if(active_.begin(), active_.end(),
                               [easy](const auto& t) { return t->handle() == easy; });
        curl().multi_remove_handle(multi_, easy);
        if (it != active_.end()) {
            // Moved out first, because erase() destroys the list's element and invalidates the
            // iterator.
            std::shared_ptr<WebTransfer> t = std::move(*it);
            active_.erase(it);
            if (t->finish(code)) {
                complete(std::move(t));
            }
        }
    }
}

void WebThread::complete(std::shared_ptr<WebTransfer> transfer) {
    {
        std::lock_guard lock(completionMutex_);
        if (!completer_.joinable()) {
            // The completer starts with the first download that needs it. It blocks on the mutex
            // held here until the transfer is queued.
            completer_ = std::thread([this] { runCompletions(); });
        }
        toComplete_.push_back(std::move(transfer));
    }
    completionAdded_.notify_one();
}

void WebThread::runCompletions() {
    std::unique_lock lock(completionMutex_);
    for (;;) {
        completionAdded_.wait(lock,
                              [this] { return completionsStopping_ || !toComplete_.empty(); });
        // Tests the queue, not the stop flag: with two downloads queued at shutdown, both are
        // completed before the thread returns.
        if (toComplete_.empty()) {
            return;
        }
        std::shared_ptr<WebTransfer> transfer = std::move(toComplete_.front());
        toComplete_.pop_front();
        // Unlocked during the work so that complete() does not stall the web thread; the reference
        // is also dropped before locking again.
        lock.unlock();
        transfer->completeDownload();
        transfer.reset();
        lock.lock();
    }
}

void WebThread::run() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                break;
            }
        }
        takeNew();
        dropAborted();
        int running = 0;
        curl().multi_perform(multi_, &running);
        collectFinished();
        // Sleeps until a socket is ready, libcurl's next timer is due, or wake() is called.
        curl().multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Whatever is left gets an outcome, so that nobody waits forever for it. Queued transfers were
    // never added to libcurl and need no removal.
    for (auto& t : active_) {
        curl().multi_remove_handle(multi_, t->handle());
        t->finishWith(WebResult::Cancelled, "the process is shutting down");
    }
    active_.clear();
    std::lock_guard lock(mutex_);
    for (auto& t : incoming_) {
        t->finishWith(WebResult::Cancelled, "the process is shutting down");
    }
    incoming_.clear();
}

} // namespace lk::web
