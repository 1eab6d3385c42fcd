#include "engine/task/Task.h"

#include "engine/async/AsyncOperation.h"

namespace lk {

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = other.handle_;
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

void Task::ChildAwaiter::await_resume() const {
    if (child && child.promise().error) {
        std::rethrow_exception(child.promise().error);
    }
}

WaitAwaiter nextFrame() {
    return {TaskWait{.kind = TaskWait::Kind::NextFrame}};
}

WaitAwaiter waitSeconds(double seconds) {
    return {TaskWait{.kind = TaskWait::Kind::GameTime, .seconds = seconds}};
}

WaitAwaiter waitRealSeconds(double seconds) {
    return {TaskWait{.kind = TaskWait::Kind::RealTime, .seconds = seconds}};
}

WaitAwaiter waitForTask(TaskHandle task) {
    return {TaskWait{.kind = TaskWait::Kind::Task, .task = task}};
}

void UntilAwaiter::await_suspend(std::coroutine_handle<TaskPromise> h) noexcept {
    h.promise().wait = TaskWait{.kind = TaskWait::Kind::Until, .condition = condition};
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
