#pragma once
// The level panel: the level number to read, the level's start SP, and the read button.
// A start SP typed (and the field left) is a step of the shell's history, so it can be undone
// and marks the level unsaved.

#include "editor/MapSubEditor.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"

namespace lumenkite {

class MapLevelSelect : public MapSubEditor {
    LK_CLASS(MapLevelSelect, MapSubEditor)
public:
    // The label's text before the level number.
    static constexpr const char* kCurrentLevelPrefix = "当前关卡: ";

    lk::Handle<lk::InputField> mLevelInput;
    lk::Handle<lk::InputField> mSpInput;
    lk::Handle<lk::Button> mRead;
    lk::Handle<lk::TextLabel> mCurLevel;
    lk::Handle<lk::InputField> mHardLevelInput; // no behaviour attached

    void awake() override;
    // Reads the level the level field names (a whole number above 0); a field that holds no
    // whole number is a format error in the log, and nothing changes.
    void ClickRead();
    // Shows the open level in the label and the level field, and its start SP.
    void UpdateData() override;
    // Stores the start-SP field in mStartSp; false (with a format error logged) when it holds no
    // whole number.
    bool SaveData() override;
    std::uint32_t Writes() const override { return kLevelStartSp; }
    // Records the start-SP field's text as a step when it differs from the last one recorded.
    void RecordStartSp();

    static void describe(lk::TypeBuilder<MapLevelSelect>& t) {
        t.field("mLevelInput", &MapLevelSelect::mLevelInput)
            .field("mSpInput", &MapLevelSelect::mSpInput)
            .field("mRead", &MapLevelSelect::mRead)
            .field("mCurLevel", &MapLevelSelect::mCurLevel)
            .field("mHardLevelInput", &MapLevelSelect::mHardLevelInput);
    }

private:
    // Shows `text` in the start-SP field as the state of the last step.
    void ShowStartSp(const std::string& text);

    std::string recordedSp_;
};

} // namespace lumenkite
