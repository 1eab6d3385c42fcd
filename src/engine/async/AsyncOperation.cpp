/*
 * Carries operations from start to completion across frames. The queue polls each one added before
 * the current frame, collects those that finish, and then runs their completion handlers. An
 * operation whose poll throws is logged and completed like the others.
 */
#include "engine/async/AsyncOperation.h"

#include "engine/log/Log.h"

#include <exception>

namespace lk {

void AsyncOperation::onCompleted(std::function<void(AsyncOperation&)> handler) {
    if (!handler) {
        return;
    }
    if (done_) {
        handler(*this);
        return;
    }
    handlers_.push_back(std::move(handler));
}

void AsyncOperation::complete() {
    done_ = true;
    progress_ = 1;
    // done_ is already set, so a handler added from inside a handler runs at once and does not
    // touch the list being walked.
    auto handlers = std::move(handlers_);
    handlers_.clear();
    for (auto& h : handlers) {
        try {
            h(*this);
        } catch (const std::exception& e) {
            log::error("Completion handler of an asynchronous operation failed: {}", e.what());
        }
    }
}

void AsyncQueue::add(std::shared_ptr<AsyncOperation> op, std::int64_t frame) {
    if (op && !op->isDone()) {
        pending_.push_back({std::move(op), frame});
    }
}

void AsyncQueue::pollPending(std::int64_t frame) {
    // Operations added by completion handlers wait for the next frame.
    std::size_t n = pending_.size();
    std::vector<std::shared_ptr<AsyncOperation>> finished;
    for (std::size_t i = 0; i < n; ++i) {
        Pending& p = pending_[i];
        if (p.addedFrame >= frame) {
            continue;
        }
        if (completionFrames_ > 0) {
            // With completionFrames_ at 2, an operation added in frame 10 is skipped in frame 11
            // (1 < 2) and polled in frame 12, after waiting for its work.
            if (frame - p.addedFrame < completionFrames_) {
                continue;
            }
            p.op->waitForWork();
        }
        bool done = false;
        try {
            done = p.op->poll();
        } catch (const std::exception& e) {
            log::error("Asynchronous operation failed: {}", e.what());
            done = true;
        }
        if (done) {
            finished.push_back(p.op);
            p.op.reset();
        }
    }
    std::erase_if(pending_, [](const Pending& p) { return !p.op; });
    // Handlers run only after the loop, because they may add operations, and a growing pending_
    // would invalidate the reference `p`.
    for (auto& op : finished) {
        op->complete();
    }
}

} // namespace lk
