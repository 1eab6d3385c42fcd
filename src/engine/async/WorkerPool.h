#pragma once
// A few threads for file and network work. Jobs must not touch engine objects or scripts:
// they hand their results to the main thread through an AsyncOperation.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lk {

class WorkerPool {
public:
    // Zero picks a count from the machine (at least one, at most four).
    explicit WorkerPool(unsigned threads = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(std::function<void()> job);
    unsigned threadCount() const { return static_cast<unsigned>(threads_.size()); }

    // The pool of the process, made on first use.
    static WorkerPool& shared();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

} // namespace lk
