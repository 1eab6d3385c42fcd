/*
 * Carries an operation from its start to its release and guards what handles may read. Completion
 * stores the outcome first, then runs the chained work, then the handlers; a handler that comes
 * too late is passed to the player as a tiny operation for the next frame. Giving back the last
 * reference raises the version, and handles that recorded the older one then read as invalid.
 */
#include "engine/addressable/Operation.h"

#include "engine/async/AsyncOperation.h"
#include "engine/player/Player.h"

#include <utility>

namespace lk::addressable {

namespace {

// Ids start at 1, so the first operations never share the hash code 0 of an empty handle.
std::int32_t nextOperationId() {
    static std::int32_t next = 0;
    return ++next;
}

// An engine operation that finishes at its first poll: its completion handler is the call.
class NextFrameCall final : public AsyncOperation {
protected:
    bool poll() override { return true; }
};

// Returned by reference for invalid handles, so these must outlive any call; a local value would
// dangle.
const std::string kNoText;
const std::any kNoResult;

} // namespace

void callNextFrame(std::function<void()> call) {
    Player* player = Player::current();
    if (player == nullptr) {
        call();
        return;
    }
    auto op = std::make_shared<NextFrameCall>();
    op->onCompleted([call = std::move(call)](AsyncOperation&) { call(); });
    player->addOperation(std::move(op));
}

OperationHandle completedOperation(std::string name, std::any result, bool success,
                                   std::string failure) {
    auto op = std::make_shared<Operation>(std::move(name));
    op->acquire();
    op->complete(std::move(result), success, std::move(failure));
    return OperationHandle(op);
}

Operation::Operation(std::string name) : name_(std::move(name)), id_(nextOperationId()) {}

float Operation::percentComplete() const {
    return isDone() ? 1.0f : progress_;
}

void Operation::onCompleted(std::function<void(Operation&)> handler) {
    if (!handler) {
        return;
    }
    if (!isDone()) {
        handlers_.push_back(std::move(handler));
        return;
    }
    // The captured pointer keeps the operation alive until the handler has run.
    callNextFrame([self = shared_from_this(), handler = std::move(handler)] { handler(*self); });
}

void Operation::whenDone(std::function<void(Operation&)> next) {
    if (isDone()) {
        next(*this);
    } else {
        next_.push_back(std::move(next));
    }
}

void Operation::complete(std::any result, bool success, std::string failure) {
    if (isDone()) {
        return;
    }
    // Set before any callback, so work chained from inside one runs at once and a handler added
    // there waits for the next frame.
    status_ = success ? OperationStatus::Succeeded : OperationStatus::Failed;
    result_ = std::move(result);
    failure_ = std::move(failure);
    progress_ = 1;
    // Keeps the operation alive while its handlers run, even if one of them releases it.
    std::shared_ptr<Operation> self = shared_from_this();
    // The list is moved out first, so callbacks cannot change it during the loop.
    for (auto& next : std::exchange(next_, {})) {
        next(*this);
    }
    for (auto& handler : std::exchange(handlers_, {})) {
        handler(*this);
    }
}

void Operation::release() {
    // A release beyond the last reference is ignored, so destroy() is not repeated.
    if (references_ <= 0) {
        return;
    }
    if (--references_ == 0) {
        // Raised before destroy(), so old handles are already invalid while the content is
        // released.
        ++version_;
        destroy();
    }
}

const std::string& OperationHandle::failure() const {
    return isValid() ? operation_->failure() : kNoText;
}

const std::any& OperationHandle::result() const {
    return isValid() ? operation_->result() : kNoResult;
}

void OperationHandle::onCompleted(std::function<void(Operation&)> handler) const {
    if (isValid()) {
        operation_->onCompleted(std::move(handler));
    }
}

// Uses the version the handle recorded, so its code stays the same after the release. Id 3 at
// version 0 gives 51.
std::int32_t OperationHandle::hashCode() const {
    if (!operation_) {
        return 0;
    }
    // Wrapping arithmetic, done unsigned: the code of a long-running process may overflow.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(operation_->id()) * 17u +
                                     static_cast<std::uint32_t>(version_));
}

} // namespace lk::addressable
