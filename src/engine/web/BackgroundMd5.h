#pragma once
// An MD5 computed on a thread of its own, so that hashing a download does not slow down the web
// thread that receives it: update() copies the bytes into a queue and returns; the hash thread
// takes them in order. Internal to src/engine/web.

#include "engine/text/Md5.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace lk::web {

class BackgroundMd5 {
public:
    BackgroundMd5() = default;
    ~BackgroundMd5();
    BackgroundMd5(const BackgroundMd5&) = delete;
    BackgroundMd5& operator=(const BackgroundMd5&) = delete;

    // Queues a copy of `bytes`; waits while more than a few MiB are queued already.
    void update(std::string_view bytes) { update(std::string(bytes)); }
    void update(std::string&& bytes);
    // Waits for the queued bytes and gives the digest; the hasher then starts over.
    text::Md5Digest finish();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::size_t queuedBytes_ = 0;
    bool busy_ = false; // the thread is hashing a chunk it took
    bool stopping_ = false;
    text::Md5Hasher hasher_; // the hash thread's while it runs
    std::thread thread_;
};

} // namespace lk::web
