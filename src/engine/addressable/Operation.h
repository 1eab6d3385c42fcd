#pragma once
// Operations of the addressable asset system: a load, an instantiation, a catalog check, a
// download. Each has a done flag, a status, a result, a failure text, a percent complete and a
// completion event, and is reference counted through the handles given out for it.
//
// Unlike the engine's AsyncOperation, an addressable operation may complete inside the call
// that started it (content served by synchronous providers): the synchronous loads of the
// resource manager rely on that. Completion handlers therefore follow one rule: a handler added
// before the operation completes runs when it completes (on the main thread, where completions
// happen); a handler added to an operation that is already done runs on the next frame, never
// inside the call that adds it.
//
// Handles are values, like the handles of the engine's objects: copying one takes no reference.
// The system gives out one reference with every handle it returns; AddressableSystem::release gives
// it back, and the operation releases what it holds once no reference is left. A released
// operation's old handles read as invalid (the operation's version moves on).

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lk::addressable {

enum class OperationStatus { None, Succeeded, Failed };

class Operation : public std::enable_shared_from_this<Operation> {
public:
    explicit Operation(std::string name);
    virtual ~Operation() = default;
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    // What the operation does, for messages ("Assets/LuaScripts/MainLogic.lua").
    const std::string& name() const { return name_; }
    bool isDone() const { return status_ != OperationStatus::None; }
    OperationStatus status() const { return status_; }
    // The result: an asset, a bundle resource, an instance handle … (empty when none).
    const std::any& result() const { return result_; }
    // The failure's full text; empty when the operation carries no failure.
    const std::string& failure() const { return failure_; }
    // 0 to 1; 1 once done.
    virtual float percentComplete() const;

    // Runs `handler` when the operation completes, or on the next frame when it is done already.
    void onCompleted(std::function<void(Operation&)> handler);
    // Inside the system: runs `next` inside the completion, before the completion handlers, or at
    // once when the operation is done already. Chains operations without losing a frame.
    void whenDone(std::function<void(Operation&)> next);

    // Completes the operation; the second completion of an operation is ignored.
    void complete(std::any result, bool success, std::string failure = {});

    std::int32_t id() const { return id_; }
    std::int32_t version() const { return version_; }
    int referenceCount() const { return references_; }
    void acquire() { ++references_; }
    // Gives back one reference; the last one destroys the operation's content.
    void release();

protected:
    void setProgress(float progress) { progress_ = progress; }
    // Called once, when the last reference is given back: release what the operation holds.
    virtual void destroy() {}

private:
    std::string name_;
    std::int32_t id_;
    std::int32_t version_ = 0;
    int references_ = 0;
    OperationStatus status_ = OperationStatus::None;
    std::any result_;
    std::string failure_;
    float progress_ = 0;
    std::vector<std::function<void(Operation&)>> next_;
    std::vector<std::function<void(Operation&)>> handlers_;
};

// A handle of an operation, as callers hold it.
class OperationHandle {
public:
    OperationHandle() = default;
    explicit OperationHandle(std::shared_ptr<Operation> operation)
        : operation_(std::move(operation)), version_(operation_ ? operation_->version() : 0) {}

    // False for a default handle and for one whose operation was released.
    bool isValid() const { return operation_ && operation_->version() == version_; }
    bool isDone() const { return isValid() && operation_->isDone(); }
    OperationStatus status() const {
        return isValid() ? operation_->status() : OperationStatus::None;
    }
    float percentComplete() const { return isValid() ? operation_->percentComplete() : 0.0f; }
    const std::string& failure() const;
    const std::any& result() const;
    // The result as a T, or a default T when there is none or it is of another kind.
    template <class T>
    T resultAs() const {
        const T* value = std::any_cast<T>(&result());
        return value ? *value : T{};
    }
    void onCompleted(std::function<void(Operation&)> handler) const;

    // The same for two handles of one operation at one version; distinct operations that are
    // alive at the same time get distinct codes.
    std::int32_t hashCode() const;

    Operation* operation() const { return operation_.get(); }
    const std::shared_ptr<Operation>& shared() const { return operation_; }
    bool operator==(const OperationHandle& other) const {
        return operation_ == other.operation_ && version_ == other.version_;
    }

private:
    std::shared_ptr<Operation> operation_;
    std::int32_t version_ = 0;
};

// A finished operation with a result or a failure, and one reference for the caller.
OperationHandle completedOperation(std::string name, std::any result, bool success,
                                   std::string failure = {});

// Runs `call` on the next frame of the running player (at once when there is none).
void callNextFrame(std::function<void()> call);

} // namespace lk::addressable
