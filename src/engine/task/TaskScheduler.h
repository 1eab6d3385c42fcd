#pragma once
// Runs stepped tasks: resumes each one once per frame when what it waits for has happened.

#include "engine/object/ObjectId.h"
#include "engine/task/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace lk {

class Time;

class TaskScheduler {
public:
    explicit TaskScheduler(const Time& time) : time_(time) {}
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Takes the task and runs it up to its first wait. `owner` (a behaviour, or none) is
    // recorded so that its tasks can be stopped together; `label` names it in error reports.
    TaskHandle start(Task task, ObjectId owner, std::string label);
    void stop(TaskHandle task);
    void stopOwnedBy(ObjectId owner);
    bool isRunning(TaskHandle task) const;
    std::size_t count() const;

    // Resumes every task whose wait is over; tasks started meanwhile wait for the next frame.
    void resumeReady() {
        if (!records_.empty()) {
            resumeRecords();
        }
    }

private:
    struct Record {
        TaskHandle id = 0;
        ObjectId owner = kNoObject;
        std::string label;
        Task::Handle root;
        std::vector<Task::Handle> stack; // root first, innermost running child last
        bool finished = false;
        bool driving = false; // being resumed now: released only once that returns
        // The running child, or the root (most tasks have no child: no look into the stack).
        Task::Handle innermost() const { return stack.size() == 1 ? root : stack.back(); }
    };

    void resumeRecords();
    bool isReady(const TaskWait& wait) const;
    void drive(Record& record);
    void release(Record& record);
    void sweep();

    const Time& time_;
    std::vector<std::unique_ptr<Record>> records_;
    TaskHandle nextId_ = 1;
    Record* running_ = nullptr;
};

} // namespace lk
