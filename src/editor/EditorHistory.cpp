#include "editor/EditorHistory.h"

#include <limits>

namespace lumenkite {

namespace {

// A saved position that no history position equals any more.
constexpr std::size_t kLost = std::numeric_limits<std::size_t>::max();

// Marks a replay for its duration, also when an action throws.
struct ReplayScope {
    explicit ReplayScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~ReplayScope() { flag_ = false; }
    ReplayScope(const ReplayScope&) = delete;
    ReplayScope& operator=(const ReplayScope&) = delete;
    bool& flag_;
};

} // namespace

void EditorHistory::Record(Step step) {
    if (replaying_) {
        return;
    }
    steps_.resize(done_);
    if (saved_ > done_) {
        saved_ = kLost; // the saved state was undone and is now out of reach
    }
    steps_.push_back(std::move(step));
    ++done_;
}

bool EditorHistory::Undo() {
    if (!CanUndo() || replaying_) {
        return false;
    }
    ReplayScope scope(replaying_);
    --done_;
    if (steps_[done_].undo) {
        steps_[done_].undo();
    }
    return true;
}

bool EditorHistory::Redo() {
    if (!CanRedo() || replaying_) {
        return false;
    }
    ReplayScope scope(replaying_);
    ++done_;
    if (steps_[done_ - 1].redo) {
        steps_[done_ - 1].redo();
    }
    return true;
}

void EditorHistory::Clear() {
    steps_.clear();
    done_ = 0;
    saved_ = 0;
}

std::string EditorHistory::UndoName() const {
    return CanUndo() ? steps_[done_ - 1].name : std::string();
}

std::string EditorHistory::RedoName() const {
    return CanRedo() ? steps_[done_].name : std::string();
}

} // namespace lumenkite
