#pragma once
// An operation whose work runs on a worker thread and whose result is taken on the main thread.

#include "engine/async/AsyncOperation.h"
#include "engine/async/WorkerPool.h"

#include <future>
#include <optional>

namespace lk {

template <class Result>
class WorkOperation : public AsyncOperation {
public:
    // Starts `work` on `pool` at once.
    explicit WorkOperation(std::function<Result()> work, WorkerPool& pool = WorkerPool::shared()) {
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        future_ = task->get_future();
        pool.submit([task] { (*task)(); });
    }

    // The work's result; set once the operation is done.
    const std::optional<Result>& result() const { return result_; }

protected:
    // Called on the main thread with the work's result; returns true when the operation is
    // finished (a derived operation may go on with further steps).
    virtual bool onWorkDone(Result& result) {
        (void)result;
        return true;
    }

    bool poll() override {
        if (!result_) {
            if (future_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                return false;
            }
            result_ = future_.get(); // rethrows what the work threw
        }
        return onWorkDone(*result_);
    }
    void waitForWork() override {
        if (!result_ && future_.valid()) {
            future_.wait();
        }
    }

private:
    std::future<Result> future_;
    std::optional<Result> result_;
};

} // namespace lk
