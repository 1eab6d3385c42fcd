#include "editor/MapLevelSelect.h"

#include "editor/FieldText.h"
#include "editor/MapDataEdit.h"
#include "engine/log/Log.h"

namespace lumenkite {

void MapLevelSelect::awake() {
    if (lk::Button* read = mRead.get()) {
        lk::Handle<MapLevelSelect> self(this);
        read->onClick.addListener([self] {
            if (MapLevelSelect* panel = self.get()) {
                panel->ClickRead();
            }
        });
    }
}

void MapLevelSelect::ClickRead() {
    lk::InputField* levelInput = mLevelInput.get();
    MapDataEdit* shell = Shell();
    if (levelInput == nullptr || shell == nullptr) {
        return;
    }
    std::optional<std::int32_t> level = FieldText::ParseWholeNumber(levelInput->text());
    if (!level) {
        lk::log::error("{}", FieldText::FormatError("level", levelInput->text(),
                                                    "a whole decimal number"));
        return;
    }
    if (*level <= 0) {
        return;
    }
    shell->ReadLevel(*level);
    if (lk::InputField* sp = mSpInput.get(); sp != nullptr && shell->mCurLevelData) {
        sp->setText(std::to_string(shell->mCurLevelData->mStartSp));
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
    }
    // The level field then shows the label's text, as the label does.
    if (lk::InputField* levelInput = mLevelInput.get()) {
        levelInput->setText(mCurLevel.get() != nullptr ? mCurLevel->text() : label);
    }
}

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
