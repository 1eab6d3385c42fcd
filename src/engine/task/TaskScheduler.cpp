/*
 * Runs tasks from records that hold the root coroutine and a stack of the children being awaited,
 * of which the innermost is resumed. A new task is driven at once to its first wait; resumeRecords
 * later drives those whose wait is over. Stopping marks a record finished and destroys its
 * coroutine, but a task being driven is destroyed only after control has left it. Finished records
 * stay listed until a sweep.
 */
#include "engine/task/TaskScheduler.h"

#include "engine/async/AsyncOperation.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <exception>

namespace lk {

namespace {
// Time sums such as 50 steps of 0.02 s land a hair below the exact value; a wait that is due
// within this margin counts as due.
constexpr double kTimeEpsilon = 1e-9;

// Ends the wait a task resumes from; cheaper than assigning a new one on the per-frame path,
// and it lets go of what the wait held at once.
void clearWait(TaskWait& wait) {
    // The numbers keep their old values: isReady ignores them under None, and the next await
    // replaces the whole wait.
    wait.kind = TaskWait::Kind::None;
    if (wait.operation) {
        wait.operation.reset();
    }
    if (wait.condition) {
        wait.condition = nullptr;
    }
}

// Rethrowing is the way to reach the stored exception's message; error must not be null.
std::string describeException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
} // namespace

TaskScheduler::~TaskScheduler() {
    // Coroutine handles do not destroy their frames, so tasks still waiting are ended here.
    for (auto& r : records_) {
        release(*r);
    }
}

TaskHandle TaskScheduler::start(Task task, ObjectId owner, std::string label) {
    if (!task.valid() || task.done()) {
        return 0;
    }
    auto record = std::make_unique<Record>();
    record->id = nextId_++;
    record->owner = owner;
    record->label = std::move(label);
    record->root = task.release();
    record->stack.push_back(record->root);
    Record& r = *record;
    records_.push_back(std::move(record));
    // Copied before driving, because the sweep below can delete the record of a task that finishes
    // without waiting.
    TaskHandle id = r.id;
    drive(r);
    // A task started from inside another leaves the sweep for later: erasing now would shift the
    // records under the loop in resumeRecords.
    if (running_ == nullptr) {
        sweep();
    }
    return id;
}

void TaskScheduler::stop(TaskHandle task) {
    for (auto& r : records_) {
        if (r->id == task && !r->finished) {
            r->finished = true;
            // A coroutine must not be destroyed while it executes; drive sees the flag after the
            // resume and releases the record itself.
            if (!r->driving) {
                release(*r);
            }
        }
    }
}

void TaskScheduler::stopOwnedBy(ObjectId owner) {
    // Tasks without an owner share this value and must not be stopped together.
    if (owner == kNoObject) {
        return;
    }
    for (auto& r : records_) {
        if (r->owner == owner && !r->finished) {
            r->finished = true;
            if (!r->driving) {
                release(*r);
            }
        }
    }
}

bool TaskScheduler::isRunning(TaskHandle task) const {
    return std::any_of(records_.begin(), records_.end(),
                       [&](const auto& r) { return r->id == task && !r->finished; });
}

std::size_t TaskScheduler::count() const {
    return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(),
                                                  [](const auto& r) { return !r->finished; }));
}

bool TaskScheduler::isReady(const TaskWait& wait) const {
    switch (wait.kind) {
    case TaskWait::Kind::None:
        return true;
    case TaskWait::Kind::NextFrame:
        // A wait begun in frame 10 is not ready in frame 10, even if checked again there, but is
        // in frame 11.
        return time_.frameCount() > wait.frame;
    case TaskWait::Kind::GameTime:
        return time_.time() + kTimeEpsilon >= wait.until;
    case TaskWait::Kind::RealTime:
        return time_.realtimeSinceStartup() + kTimeEpsilon >= wait.until;
    case TaskWait::Kind::Operation:
        return !wait.operation || wait.operation->isDone();
    case TaskWait::Kind::Until:
        return !wait.condition || wait.condition();
    case TaskWait::Kind::Task:
        // Handle 0 and handles of ended tasks count as not running, so such a wait is over at the
        // next check.
        return !isRunning(wait.task);
    }
    return true;
}

// Resumes the innermost coroutine repeatedly, moving into children and back to parents without
// losing a frame, until one suspends on a wait or the task ends.
void TaskScheduler::drive(Record& record) {
    // Drives nest when a task starts another, so the outer one is put back at the end.
    Record* outer = running_;
    running_ = &record;
    record.driving = true;
    while (!record.finished) {
        Task::Handle h = record.innermost();
        TaskPromise& promise = h.promise();
        // Must come before the resume, during which the coroutine writes its next wait or child.
        clearWait(promise.wait);
        promise.pendingChild = {};
        h.resume();
        if (record.finished) {
            break; // stopped from inside itself
        }
        if (h.done()) {
            // Popping does not destroy the child: the parent's Task still owns the frame, so its
            // await_resume can read the error.
            record.stack.pop_back();
            if (record.stack.empty()) {
                record.finished = true;
                // The root has no parent to rethrow into, so its exception is logged.
                if (promise.error) {
                    log::error("Task '{}' failed: {}", record.label,
                               describeException(promise.error));
                }
                break;
            }
            continue; // the parent goes on at once; a child's exception resurfaces in it
        }
        if (promise.pendingChild) {
            record.stack.push_back(promise.pendingChild);
            continue;
        }
        // Suspended on a wait: fix its start to the current frame.
        TaskWait& wait = promise.wait;
        if (wait.kind == TaskWait::Kind::NextFrame) {
            wait.frame = time_.frameCount();
        } else if (wait.kind == TaskWait::Kind::GameTime) {
            // A 1 s wait begun at game time 2.5 is due at 3.5.
            wait.until = time_.time() + wait.seconds;
        } else if (wait.kind == TaskWait::Kind::RealTime) {
            wait.until = time_.realtimeSinceStartup() + wait.seconds;
        }
        break;
    }
    running_ = outer;
    record.driving = false;
    if (record.finished) {
        release(record);
    }
}

void TaskScheduler::release(Record& record) {
    if (record.root) {
        // Destroying the root frame destroys the children it holds in its co_await expressions.
        Task::Handle root = record.root;
        // Cleared before destroying, so destructors in the frame that lead back here find nothing
        // to destroy twice.
        record.root = {};
        record.stack.clear();
        root.destroy();
    }
}

void TaskScheduler::resumeRecords() {
    // Tasks started during the loop land past n; start has already driven them, so they are first
    // checked in the next pass.
    std::size_t n = records_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Record& r = *records_[i];
        if (r.finished || r.stack.empty()) {
            continue;
        }
        if (isReady(r.innermost().promise().wait)) {
            drive(r);
        }
    }
    sweep();
}

void TaskScheduler::sweep() {
    // A finished record that still has its root is being driven and must stay until drive releases
    // it.
    std::erase_if(records_, [](const auto& r) { return r->finished && !r->root; });
}

} // namespace lk
