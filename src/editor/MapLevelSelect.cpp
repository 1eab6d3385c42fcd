/*
 * Reads a level by the number typed in and edits the open level's start SP. The SP text lives in
 * its input field until SaveData parses it into the record. Meanwhile recordedSp_ holds the text
 * the history last knew, and finished edits are compared with it. Code that sets the field has to
 * update recordedSp_ too, or the next finished edit would record a step from a stale value.
 */
#include "editor/MapLevelSelect.h"

#include "editor/EditorBinding.h"
#include "editor/FieldText.h"
#include "editor/MapDataEdit.h"
#include "engine/log/Log.h"

#include <utility>

namespace lumenkite {

void MapLevelSelect::awake() {
    BindClick(mRead, this, &MapLevelSelect::ClickRead);
    if (lk::InputField* sp = mSpInput.get()) {
        // The listener holds a handle and not a bare pointer, so an event arriving after the panel
        // is gone does nothing.
        lk::Handle<MapLevelSelect> self(this);
        sp->onEndEdit.addListener([self](const std::string&) {
            if (MapLevelSelect* panel = self.get()) {
                panel->RecordStartSp();
            }
        });
    }
}

// Undo and redo put a text back through here. The field is set without notification, so that
// restoring a value is not taken for a new edit.
void MapLevelSelect::ShowStartSp(const std::string& text) {
    if (lk::InputField* sp = mSpInput.get()) {
        sp->setTextWithoutNotify(text);
    }
    recordedSp_ = text;
}

// Leaving the field unchanged ends an edit too; the comparison with recordedSp_ keeps that from
// adding an empty step.
void MapLevelSelect::RecordStartSp() {
    lk::InputField* sp = mSpInput.get();
    MapDataEdit* shell = Shell();
    if (sp == nullptr || shell == nullptr || sp->text() == recordedSp_) {
        return;
    }
    // Swaps in the new text and keeps the old one for undo: going from "10" to "25" records "10"
    // as before and "25" as after.
    std::string before = std::exchange(recordedSp_, sp->text());
    RecordChange(shell->History(), "edit start SP", this, &MapLevelSelect::ShowStartSp,
                 std::move(before), recordedSp_);
}

void MapLevelSelect::ClickRead() {
    lk::InputField* levelInput = mLevelInput.get();
    MapDataEdit* shell = Shell();
    if (levelInput == nullptr || shell == nullptr) {
        return;
    }
    std::optional<std::int32_t> level = FieldText::ParseWholeNumber(levelInput->text());
    if (!level) {
        lk::log::error(
            "{}", FieldText::FormatError("level", levelInput->text(), "a whole decimal number"));
        return;
    }
    // Zero and negative numbers parse, but are ignored without a message.
    if (*level <= 0) {
        return;
    }
    // Reading the open level again changes nothing, the start SP typed but not saved included.
    const bool alreadyOpen = shell->mCurLevelData && shell->mCurLevelData->mLevelId == *level;
    // Whether the level was open had to be settled before this call, which can change
    // mCurLevelData.
    shell->ReadLevel(*level);
    if (!alreadyOpen && shell->mCurLevelData && mSpInput.get() != nullptr) {
        mSpInput->setText(std::to_string(shell->mCurLevelData->mStartSp));
        recordedSp_ = mSpInput->text();
    }
}

void MapLevelSelect::UpdateData() {
    MapDataEdit* shell = Shell();
    if (shell == nullptr || !shell->mCurLevelData) {
        return;
    }
    const LevelData& level = *shell->mCurLevelData;
    std::string label = std::string(kCurrentLevelPrefix) + std::to_string(level.mLevelId);
    if (lk::TextLabel* current = mCurLevel.get()) {
        current->setText(label);
    }
    if (lk::InputField* sp = mSpInput.get()) {
        sp->setText(std::to_string(level.mStartSp));
        // Taken from the field and not from the number, so later comparisons use exactly the text
        // the field holds.
        recordedSp_ = sp->text();
    }
    // The level field then shows the label's text, as the label does.
    if (lk::InputField* levelInput = mLevelInput.get()) {
        levelInput->setText(mCurLevel.get() != nullptr ? mCurLevel->text() : label);
    }
}

// Without an SP field the record keeps the value it was read with, and that counts as success. A
// text that is no whole number returns false, on which the shell puts the whole record back.
bool MapLevelSelect::SaveData() {
    MapDataEdit* shell = Shell();
    lk::InputField* sp = mSpInput.get();
    if (shell == nullptr || !shell->mCurLevelData || sp == nullptr) {
        return true;
    }
    std::optional<std::int32_t> value = FieldText::ParseWholeNumber(sp->text());
    if (!value) {
        lk::log::error("{}",
                       FieldText::FormatError("start SP", sp->text(), "a whole decimal number"));
        return false;
    }
    shell->mCurLevelData->mStartSp = *value;
    return true;
}

} // namespace lumenkite
