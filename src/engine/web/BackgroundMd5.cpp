/*
 * Callers push chunks into a queue and one thread, started by the first non-empty chunk, hashes
 * them in order. One mutex guards the queue and flags, and one condition variable serves all the
 * waits, hence notify_all().
 */
#include "engine/web/BackgroundMd5.h"

namespace lk::web {

namespace {

// Small enough that the wait for the last bytes at the end of a download stays short.
constexpr std::size_t kMaxQueued = 2u << 20;

} // namespace

BackgroundMd5::~BackgroundMd5() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void BackgroundMd5::update(std::string&& bytes) {
    if (bytes.empty()) {
        return;
    }
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { run(); });
    }
    // The limit is checked before the chunk is added, so a chunk larger than 2 MiB still gets in
    // once the queue is below it.
    changed_.wait(lock, [this] { return queuedBytes_ < kMaxQueued; });
    queuedBytes_ += bytes.size();
    queue_.push_back(std::move(bytes));
    changed_.notify_all();
}

text::Md5Digest BackgroundMd5::finish() {
    std::unique_lock lock(mutex_);
    // A chunk leaves the queue before it is hashed, so an empty queue alone does not mean the
    // hasher is idle.
    changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
    return hasher_.finish();
}

void BackgroundMd5::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            return; // stopping, and nothing left
        }
        std::string chunk = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        hasher_.update(chunk);
        lock.lock();
        busy_ = false;
        queuedBytes_ -= chunk.size();
        changed_.notify_all();
    }
}

} // namespace lk::web
