/*
 * Implements the awaitables' side of a wait: each leaves a description of its wait, or the child
 * to run, in the promise of the suspending coroutine. Control then returns to whoever resumed it,
 * and that caller decides when to go on. A Task owns its coroutine frame and destroys it unless
 * ownership was moved or released.
 */
#include "engine/task/Task.h"

#include "engine/async/AsyncOperation.h"

namespace lk {

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = other.handle_;
        // Emptied so that only one Task destroys the frame.
        other.handle_ = {};
    }
    return *this;
}

Task::~Task() {
    if (handle_) {
        handle_.destroy();
    }
}

void Task::ChildAwaiter::await_suspend(std::coroutine_handle<TaskPromise> parent) noexcept {
    parent.promise().pendingChild = child;
}

// Runs in the parent when it continues, or at once for a child already done, and rethrows what the
// child's promise stored.
void Task::ChildAwaiter::await_resume() const {
    if (child && child.promise().error) {
        std::rethrow_exception(child.promise().error);
    }
}

namespace {
TaskWait makeWait(TaskWait::Kind kind) {
    TaskWait w;
    w.kind = kind;
    return w;
}
} // namespace

WaitAwaiter nextFrame() {
    return {makeWait(TaskWait::Kind::NextFrame)};
}

// Only the length is stored; the deadline is set when the coroutine suspends, so time between
// making the awaiter and awaiting it does not count.
WaitAwaiter waitSeconds(double seconds) {
    TaskWait w = makeWait(TaskWait::Kind::GameTime);
    w.seconds = seconds;
    return {w};
}

WaitAwaiter waitRealSeconds(double seconds) {
    TaskWait w = makeWait(TaskWait::Kind::RealTime);
    w.seconds = seconds;
    return {w};
}

WaitAwaiter waitForTask(TaskHandle task) {
    TaskWait w = makeWait(TaskWait::Kind::Task);
    w.task = task;
    return {w};
}

void UntilAwaiter::await_suspend(std::coroutine_handle<TaskPromise> h) noexcept {
    TaskWait w = makeWait(TaskWait::Kind::Until);
    w.condition = condition;
    h.promise().wait = std::move(w);
}

UntilAwaiter waitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}

bool OperationAwaiter::await_ready() const noexcept {
    return !operation || operation->isDone();
}

void OperationAwaiter::await_suspend(std::coroutine_handle<TaskPromise> h) noexcept {
    TaskWait w = makeWait(TaskWait::Kind::Operation);
    w.operation = operation;
    h.promise().wait = std::move(w);
}

} // namespace lk
