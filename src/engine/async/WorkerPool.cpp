/*
 * Runs queued jobs on a fixed set of threads that share one locked queue. Jobs start in the order
 * submitted but may finish in another. Destruction blocks until the queue is empty and the threads
 * have ended.
 */
#include "engine/async/WorkerPool.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <exception>

namespace lk {

WorkerPool::WorkerPool(unsigned threads) {
    if (threads == 0) {
        unsigned hw = std::thread::hardware_concurrency();
        // Leaves one hardware thread free: 4 gives 3, 16 is capped at 4, and 1 or an unknown count
        // (0) gives 1.
        threads = std::clamp(hw > 1 ? hw - 1 : 1u, 1u, 4u);
    }
    for (unsigned i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { run(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        // Set under the mutex so that a worker between its test and its sleep cannot miss the
        // wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) {
        t.join();
    }
}

void WorkerPool::submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool;
    return pool;
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                return; // stopping, and every queued job has run
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The lock is released by now, so other workers can take jobs and this one may submit
        // more.
        try {
            job();
        } catch (const std::exception& e) {
            log::error("Worker job failed: {}", e.what());
        }
    }
}

} // namespace lk
