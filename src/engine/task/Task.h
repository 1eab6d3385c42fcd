#pragma once
// Stepped tasks: C++20 coroutines that wait for frames, time, operations or other tasks.
//
//     lk::Task Splash::loadLater() {
//         co_await lk::waitSeconds(1);            // game time
//         auto op = scenes.loadSceneAsync("Start");
//         co_await op;                            // until the operation is done
//     }
//     ...
//     startTask(loadLater());
//
// A task runs at once up to its first wait; after that the frame loop resumes it once per frame
// (after the per-frame updates) when what it waits for has happened. Awaiting another Task runs
// that one inside this one, and an exception it throws comes out of the co_await.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace lk {

class AsyncOperation;

// Identifies a started task; 0 is none.
using TaskHandle = std::uint64_t;

struct TaskWait {
    enum class Kind : std::uint8_t { None, NextFrame, GameTime, RealTime, Operation, Until, Task };
    Kind kind = Kind::None;
    std::int64_t frame = 0; // NextFrame: the frame in which the wait began
    double seconds = 0;     // GameTime, RealTime: the length asked for
    double until = 0;       // GameTime, RealTime: set by the scheduler when the wait begins
    std::shared_ptr<AsyncOperation> operation;
    std::function<bool()> condition;
    TaskHandle task = 0;
};

class TaskPromise;

class [[nodiscard]] Task {
public:
    using promise_type = TaskPromise;
    using Handle = std::coroutine_handle<TaskPromise>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Task& operator=(Task&& other) noexcept;
    ~Task();

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Gives up ownership of the coroutine (the scheduler takes it).
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a task runs it inside the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        void await_suspend(std::coroutine_handle<TaskPromise> parent) noexcept;
        void await_resume() const;
    };
    ChildAwaiter operator co_await() const& noexcept { return {handle_}; }
    ChildAwaiter operator co_await() const&& noexcept { return {handle_}; }

private:
    Handle handle_;
};

class TaskPromise {
public:
    Task get_return_object() { return Task(Task::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    // Set by an awaiter when the coroutine suspends: what it waits for, or the child it runs.
    TaskWait wait;
    Task::Handle pendingChild;
    std::exception_ptr error;
};

// Awaitables for the waits of the frame loop.
struct WaitAwaiter {
    TaskWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<TaskPromise> h) noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
WaitAwaiter nextFrame();
// Resumes in the first frame whose game time is at least `seconds` later than now.
WaitAwaiter waitSeconds(double seconds);
// The same in real time (unaffected by the time scale).
WaitAwaiter waitRealSeconds(double seconds);
// Resumes in the first frame in which `condition` holds; does not wait when it holds already.
struct UntilAwaiter {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<TaskPromise> h) noexcept;
    void await_resume() const noexcept {}
};
UntilAwaiter waitUntil(std::function<bool()> condition);
// Resumes once the task `task` (started elsewhere) has ended.
WaitAwaiter waitForTask(TaskHandle task);

// co_await on an asynchronous operation resumes once it is done.
struct OperationAwaiter {
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<TaskPromise> h) noexcept;
    void await_resume() const noexcept {}
};
template <class Op>
requires std::is_base_of_v<AsyncOperation, Op>
    OperationAwaiter operator co_await(const std::shared_ptr<Op>& op) noexcept {
    return {op};
}

} // namespace lk
