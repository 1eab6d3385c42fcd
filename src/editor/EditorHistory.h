#pragma once
// The editor's one command history. Every sub-editor records each change it makes as a step
// with an undo and a redo action; Ctrl+Z undoes the last step, Ctrl+Y (or Ctrl+Shift+Z) redoes
// it. Reading another level clears the history; saving is not a step, but the history
// remembers where the last save stood, so the shell can tell unsaved changes.

#include "engine/object/Handle.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lumenkite {

class EditorHistory {
public:
    struct Step {
        std::string name; // shown in the status line: "add node", "move node" …
        std::function<void()> undo;
        std::function<void()> redo;
    };

    // Records a step that has just been done; steps that were undone are dropped.
    void Record(Step step);
    // Undoes the last step; false when there is none.
    bool Undo();
    // Does the last undone step again; false when there is none.
    bool Redo();
    void Clear();
    // The history stands where it stood at the last save (or the last read).
    void MarkSaved() { saved_ = done_; }
    bool HasUnsavedChanges() const { return saved_ != done_; }

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // The step Undo would undo, or an empty text.
    std::string UndoName() const;
    std::string RedoName() const;
    // True while a step's undo or redo runs: the editors record nothing then.
    bool Replaying() const { return replaying_; }

private:
    std::vector<Step> steps_;
    std::size_t done_ = 0;  // steps_[0 .. done_) are done
    std::size_t saved_ = 0; // done_ at the last save; past the end when that step was dropped
    bool replaying_ = false;
};

// Records the step `name` whose undo hands `before`, and whose redo `after`, to `restore` of
// `owner` (nothing once the owner is gone): how an editor that keeps its state as a value
// records a change.
template <class Owner, class State>
void RecordChange(EditorHistory& history, std::string name, Owner* owner,
                  void (Owner::*restore)(const State&), State before, State after) {
    lk::Handle<Owner> self(owner);
    history.Record({std::move(name),
                    [self, restore, before = std::move(before)] {
                        if (Owner* o = self.get()) {
                            (o->*restore)(before);
                        }
                    },
                    [self, restore, after = std::move(after)] {
                        if (Owner* o = self.get()) {
                            (o->*restore)(after);
                        }
                    }});
}

} // namespace lumenkite
