#pragma once
// An operation that finishes on a later frame: a scene load, an asset load, a download.
//
// The frame loop polls pending operations once per frame, on the main thread, after the
// per-frame updates; completion handlers run there too. An operation never completes inside the
// call that started it, so a handler added right after the start always runs.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lk {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    // 0 to 1; an operation held back before its last step (a scene load with its activation
    // held) stays below 1 until it may finish.
    float progress() const { return progress_; }

    // Runs `handler` on the main thread when the operation completes; at once when it is
    // already done.
    void onCompleted(std::function<void(AsyncOperation&)> handler);

    // Scene loads only: while false the loaded scene waits at progress 0.9 instead of becoming
    // active.
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void setAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }

    int priority = 0;

protected:
    // One step on the main thread; returns true when the operation has finished.
    virtual bool poll() = 0;
    // Blocks until the work behind the operation (a worker's job) is ready, so that the next
    // poll can finish it. Used when operations are made to complete on a fixed frame.
    virtual void waitForWork() {}
    void setProgress(float p) { progress_ = p; }

private:
    friend class AsyncQueue;
    void complete();

    std::vector<std::function<void(AsyncOperation&)>> handlers_;
    float progress_ = 0;
    bool done_ = false;
    bool allowSceneActivation_ = true;
};

// The pending operations of a player.
class AsyncQueue {
public:
    void add(std::shared_ptr<AsyncOperation> op, std::int64_t frame);
    // Polls every pending operation that was added before `frame`; completes those that finish.
    void pollAll(std::int64_t frame) {
        if (!pending_.empty()) {
            pollPending(frame);
        }
    }
    std::size_t pendingCount() const { return pending_.size(); }

    // Test switch: when set to N > 0, an operation added in frame F completes in frame F + N —
    // never earlier, and then waiting for its work if that is not ready — so runs that involve
    // worker threads are repeatable. 0 (the default) completes each as soon as it is ready.
    void setCompletionFrames(int frames) { completionFrames_ = frames; }
    int completionFrames() const { return completionFrames_; }

private:
    void pollPending(std::int64_t frame);

    struct Pending {
        std::shared_ptr<AsyncOperation> op;
        std::int64_t addedFrame;
    };
    std::vector<Pending> pending_;
    int completionFrames_ = 0;
};

} // namespace lk
