#pragma once
// The thread that runs every web transfer of the process: one libcurl multi handle, so any
// number of requests proceed at once without holding worker-pool threads (which stay free for
// file work) while a server is slow. Internal to src/engine/web.
//
// The thread sleeps in curl_multi_poll; start() and wake() interrupt that sleep, so a new
// request or an abort is seen at once. It touches no engine object and writes no log.
//
// A download to a file whose body has arrived is completed (its file checked and placed) by a
// second thread, started on first use, so the web thread goes on with the other transfers, or
// the next one, at once.

#include "engine/web/WebTransfer.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

typedef void CURLM;

namespace lk::web {

class WebThread {
public:
    WebThread();
    // Cancels what is still running and joins the thread.
    ~WebThread();
    WebThread(const WebThread&) = delete;
    WebThread& operator=(const WebThread&) = delete;

    // The thread of the process, started on first use.
    static WebThread& shared();

    // Hands a transfer to the thread; it holds the transfer until it is finished.
    void start(std::shared_ptr<WebTransfer> transfer);
    // Makes the thread look at its transfers now (after an abort request).
    void wake();

private:
    void run();
    void takeNew();
    void dropAborted();
    void collectFinished();
    // Hands a transfer whose body has arrived to the completing thread.
    void complete(std::shared_ptr<WebTransfer> transfer);
    void runCompletions();

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<std::shared_ptr<WebTransfer>> incoming_;
    bool stopping_ = false;
    std::vector<std::shared_ptr<WebTransfer>> active_; // the thread's own
    std::thread thread_;

    std::mutex completionMutex_;
    std::condition_variable completionAdded_;
    std::deque<std::shared_ptr<WebTransfer>> toComplete_;
    bool completionsStopping_ = false;
    std::thread completer_;
};

} // namespace lk::web
